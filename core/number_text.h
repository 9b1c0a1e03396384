// Numbers as the program's messages write them.
#ifndef LK_CORE_NUMBER_TEXT_H_
#define LK_CORE_NUMBER_TEXT_H_

#include <string>

namespace lk {

// `n` with a comma between thousands: 53248 -> "53,248".
std::string GroupedNumber(long long n);

}  // namespace lk

#endif  // LK_CORE_NUMBER_TEXT_H_
