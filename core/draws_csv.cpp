#include "core/draws_csv.h"

#include <cstdint>

#include "core/draw_calendar.h"

namespace lk {

std::string WriteDrawsCsv(const DrawStore& store) {
  std::string out = "date,n1,n2,n3,n4,n5\n";
  out.reserve(out.size() + 26 * static_cast<std::size_t>(store.TotalDraws()));
  const DrawCalendar calendar(store);
  for (int i = 0; i < store.TotalDraws(); ++i) {
    out += calendar.IsoDate(i);
    for (std::uint8_t n : store.DrawArchive(i).numbers) {
      out += ',';
      out += std::to_string(n);
    }
    out += '\n';
  }
  return out;
}

}  // namespace lk
