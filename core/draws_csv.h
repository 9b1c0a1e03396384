// Draw histories as CSV text: the writer of the export format, the forgiving reader of the files
// players bring, and a history built from a list of draws as appending them one by one would lay it
// out.
#ifndef LK_CORE_DRAWS_CSV_H_
#define LK_CORE_DRAWS_CSV_H_

#include <array>
#include <cstdint>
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
  int first_index = 0;             // draw index the first line becomes (TotalDraws when appending)
  bool check_dates = true;         // a dated line must carry its draw's calendar date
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

// A store of `draws` (oldest first) with its ring laid out as appending them one by one
// would, the given carried header bytes and a zero pad byte. Refused with the reason when
// there are fewer than 208 or more than kMaxTotalDraws draws, or a draw is not valid.
std::variant<DrawStore, StoreError> StoreFromDraws(std::span<const DrawRecord> draws,
                                                   const std::array<std::uint8_t, 3>& header);

// `n` with a comma between thousands: 53248 -> "53,248".
std::string GroupedNumber(long long n);

}  // namespace lk

#endif  // LK_CORE_DRAWS_CSV_H_
