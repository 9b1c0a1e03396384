// The reader of the draw files players have: the program's own export, hand-made lists, and
// the downloads lotteries publish (delimited or fixed-width, titles before the header, newest
// first, several draws a line). It finds the shape, reads the draws and their dates oldest
// first, and says what is wrong by line. It does not check dates against any calendar.
#ifndef LK_CORE_DRAW_FILE_READER_H_
#define LK_CORE_DRAW_FILE_READER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/civil_date.h"
#include "core/draw_store.h"

namespace lk {

// How slash dates (06/07/2020) are read: as the file shows, day first, or month first.
enum class DateOrder { kAuto, kDayFirst, kMonthFirst };

// What the player said about the file; everything left empty is found from the file.
struct DrawFileOptions {
  std::string date_column;                  // header name or 1-based position; empty = find
  std::vector<std::string> number_columns;  // names or positions, in the order drawn; empty = find
  DateOrder date_order = DateOrder::kAuto;  // slash dates only
  int max_draws = kMaxTotalDraws;           // reading stops once more draws than this are seen
};

// One draw read from the file.
struct FileDraw {
  DrawRecord draw;                // five numbers, ascending
  std::optional<CivilDate> date;  // the line's date; none in an undated file
  int line = 0;                   // 1-based line of the file it came from
};

// The shape found, as a preview shows it.
struct DrawFileShape {
  std::string separator;  // "commas", "semicolons", "tabs", "spaces" or "fixed-width columns"
  // "YYYY-MM-DD", "MM/DD/YYYY", "DD.MM.YYYY", "Mon DD, YYYY after a weekday"...; "" undated
  std::string date_form;
  std::vector<std::string> columns_used;  // the date column, then the number columns, by name
  std::string draw_number_column;         // the column of draw numbers checked; "" when none
  bool newest_first = false;              // the file lists the newest draw first: read in reverse
};

// One thing wrong, at a 1-based line; the caller puts the file's name before it.
struct DrawFileFault {
  int line = 0;
  std::string what;
};

// Faults and warnings kept with their text; later ones are only counted.
inline constexpr int kDrawFileFaultsKept = 20;
inline constexpr int kDrawFileWarningsKept = 20;
// A longer line is a fault of that line and is not split.
inline constexpr std::size_t kMaxDrawFileLineLength = 1024;

struct DrawFileResult {
  std::vector<FileDraw> draws;  // oldest first; empty when there is any fault or too_many
  DrawFileShape shape;
  bool dated = false;                 // the draws carry dates
  std::vector<std::string> warnings;  // the first kDrawFileWarningsKept (draw-number gaps)
  int warning_count = 0;              // every warning, also those not kept
  std::vector<DrawFileFault> faults;  // the first kDrawFileFaultsKept, in line order
  int fault_count = 0;                // every fault, also those not kept
  bool too_many = false;              // more than max_draws draws: reading stopped there
  // The line reading stopped at, the file holding more lines than a history of max_draws can
  // be read from; 0 when the whole file was read. Faults past it are neither seen nor counted.
  int stopped_at_line = 0;
  bool utf16 = false;  // the file was UTF-16 (it began with its byte order mark)
};

namespace draw_file_detail {
class Reader;
}

// Reads a draw file as it comes, a piece at a time, keeping only what a history can hold: it
// asks for no more once the file holds more lines than a history of max_draws draws has.
class DrawFileReader {
 public:
  explicit DrawFileReader(const DrawFileOptions& options);
  ~DrawFileReader();
  DrawFileReader(const DrawFileReader&) = delete;
  DrawFileReader& operator=(const DrawFileReader&) = delete;

  // Takes the next bytes of the file; false once no more are wanted.
  bool Feed(std::string_view bytes);
  // What the file holds, once all of it (or all that was wanted) was fed; called once.
  DrawFileResult Finish();

 private:
  std::unique_ptr<draw_file_detail::Reader> reader_;
};

// Reads the draws of `text` (the whole file: UTF-8 with an optional byte order mark, or UTF-16
// with one; lines end in LF, CRLF or CR).
DrawFileResult ReadDrawFile(std::string_view text, const DrawFileOptions& options);

// One date typed alone, in any form a draw file may hold it (a weekday before it must be that
// date's). A slash date whose fields could be either way round is read by `order` (kAuto:
// month first). The date, or what is wrong with the text.
struct TypedDate {
  std::optional<CivilDate> date;
  std::string error;  // set when there is no date
};
TypedDate ParseTypedDate(std::string_view text, DateOrder order);

}  // namespace lk

#endif  // LK_CORE_DRAW_FILE_READER_H_
