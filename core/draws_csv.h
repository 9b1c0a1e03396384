// Draw histories as CSV text: the ISO dates of the draw calendar, the writer of the export
// format, the forgiving reader of the files players bring, and a history built from a list of
// draws as appending them one by one would lay it out.
#ifndef LK_CORE_DRAWS_CSV_H_
#define LK_CORE_DRAWS_CSV_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/draw_store.h"

namespace lk {

// The calendar's date of draw `index` as YYYY-MM-DD (the calendar's own years past 2100).
std::string IsoDrawDate(int index);
// "Friday 1991-05-24": the weekday and the ISO date of draw `index`.
std::string WeekdayIsoDrawDate(int index);

// Where a YYYY-MM-DD date falls among draws 0..count - 1.
struct DrawOnDate {
  int index = -1;   // the draw on that date, -1 when there is none
  int before = -1;  // the last draw before the date, -1 when none
  int after = -1;   // the first draw after it, -1 when none within 0..count - 1
};
// Looks `iso` up among the first `count` draws (dates are compared as the calendar writes
// them). `iso` must be well formed (IsIsoDate).
DrawOnDate FindDrawOnDate(std::string_view iso, int count);
// True for YYYY-MM-DD with a month 01..12 and a day 01..31.
bool IsIsoDate(std::string_view text);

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
