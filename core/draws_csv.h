// Draw histories as CSV text: the writer of the export format, which the reader of draw files
// (core/draw_file_reader.h) reads back line for line.
#ifndef LK_CORE_DRAWS_CSV_H_
#define LK_CORE_DRAWS_CSV_H_

#include <string>

#include "core/draw_calendar.h"
#include "core/draw_store.h"

namespace lk {

// The export format: "date,n1,n2,n3,n4,n5", then one line per draw in draw order, LF ends.
std::string WriteDrawsCsv(const DrawStore& store);

}  // namespace lk

#endif  // LK_CORE_DRAWS_CSV_H_
