// Draw histories as CSV text: the writer of the export format and the forgiving reader of the
// files players bring.
#ifndef LK_CORE_DRAWS_CSV_H_
#define LK_CORE_DRAWS_CSV_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/draw_calendar.h"
#include "core/draw_store.h"

namespace lk {

// The export format: "date,n1,n2,n3,n4,n5", then one line per draw in draw order, LF ends.
std::string WriteDrawsCsv(const DrawStore& store);

// How a CSV is to be read.
struct CsvReadOptions {
  int first_index = 0;      // draw index the first line becomes (TotalDraws when appending)
  bool check_dates = true;  // a dated line must carry its draw's calendar date
  // Each line keeps its own date instead: every line dated, real days within the range a
  // history may hold, none before the line above it nor before `not_before`.
  bool own_dates = false;
  std::optional<CivilDate> not_before;
  int max_draws = kMaxTotalDraws;  // reading stops once more draws than this are seen
};

// One thing wrong with one line.
struct CsvFault {
  int line = 0;  // 1-based line number in the text
  std::string what;
};

inline constexpr std::size_t kMaxCsvLineLength = 1024;
// Faults kept with their text; later ones are only counted.
inline constexpr int kCsvFaultsKept = 20;

struct CsvReadResult {
  std::vector<DrawRecord> draws;  // the draws read, ascending, in file order
  std::vector<CivilDate> dates;   // with own_dates: the date of each draw
  std::vector<CsvFault> faults;   // the first kCsvFaultsKept faults
  int fault_count = 0;            // every fault, also those not kept
  bool dated = false;             // the lines carry dates
  bool too_many = false;          // more than max_draws draws: reading stopped there
  bool date_faults = false;       // some line's date is not its draw's
};

// Reads draws from `text`: an optional UTF-8 BOM and header line, LF or CRLF, fields split by
// commas, semicolons, tabs or spaces, blank lines and '#' lines skipped, every line dated or
// none, five distinct numbers 1..39 in any order per line. Every fault is counted.
CsvReadResult ReadDrawsCsv(std::string_view text, const CsvReadOptions& options);

}  // namespace lk

#endif  // LK_CORE_DRAWS_CSV_H_
