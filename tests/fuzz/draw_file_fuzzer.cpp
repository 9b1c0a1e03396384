// libFuzzer target of the draw file reader: any text is read or refused without a crash, and
// what is read keeps the reader's promises: valid draws, oldest first, from real lines, no
// draws beside a fault, the faults kept in line order and all counted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/draw_file_reader.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "reader promise broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte steers the options the player could give.
  const std::uint8_t steer = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  lk::DrawFileOptions options;
  options.date_order = static_cast<lk::DateOrder>(steer % 3);
  if (steer & 0x04) options.number_columns = {"2", "3"};
  if (steer & 0x08) options.number_columns = {"2", "3", "4", "5", "6"};
  if (steer & 0x10) options.date_column = "1";
  if (steer & 0x20) options.max_draws = 4;

  const lk::DrawFileResult r = lk::ReadDrawFile(text, options);
  // Lines end at LF, CRLF or a lone CR: no more lines than both counted, and one.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                     std::count(text.begin(), text.end(), '\r')) +
                    1;
  Check(r.fault_count >= static_cast<int>(r.faults.size()), "every kept fault counted");
  Check(static_cast<int>(r.faults.size()) == std::min(r.fault_count, lk::kDrawFileFaultsKept),
        "the first twenty faults kept");
  Check(std::is_sorted(r.faults.begin(), r.faults.end(),
                       [](const auto& a, const auto& b) { return a.line < b.line; }),
        "faults in line order");
  for (const lk::DrawFileFault& f : r.faults) {
    Check(f.line >= 1 && f.line <= lines, "a fault names a line of the file");
    Check(!f.what.empty(), "a fault says what");
  }
  Check(static_cast<int>(r.warnings.size()) == std::min(r.warning_count, lk::kDrawFileWarningsKept),
        "the first twenty warnings kept");
  if (r.fault_count > 0 || r.too_many) Check(r.draws.empty(), "no draws beside a fault");
  Check(static_cast<int>(r.draws.size()) <= options.max_draws, "no more draws than allowed");
  for (std::size_t i = 0; i < r.draws.size(); ++i) {
    const lk::FileDraw& d = r.draws[i];
    Check(lk::IsValidDraw(d.draw), "a valid draw");
    Check(d.line >= 1 && d.line <= lines, "a draw comes from a line of the file");
    Check(d.date.has_value() == r.dated, "every draw dated or none");
    if (i > 0 && d.date) Check(*r.draws[i - 1].date <= *d.date, "oldest first");
  }
  if (r.stopped_at_line > 0) Check(r.too_many, "a file read only in part is not taken");

  // Fed in pieces, as a file is read, it reads the same.
  lk::DrawFileReader reader(options);
  const std::size_t piece = 1 + text.size() % 7;
  for (std::size_t at = 0; at < text.size(); at += piece) {
    if (!reader.Feed(text.substr(at, piece))) break;
  }
  const lk::DrawFileResult p = reader.Finish();
  Check(p.fault_count == r.fault_count && p.warning_count == r.warning_count &&
            p.too_many == r.too_many && p.stopped_at_line == r.stopped_at_line &&
            p.dated == r.dated && p.draws.size() == r.draws.size() &&
            p.faults.size() == r.faults.size() && p.warnings == r.warnings &&
            p.shape.separator == r.shape.separator && p.shape.date_form == r.shape.date_form &&
            p.shape.columns_used == r.shape.columns_used &&
            p.shape.newest_first == r.shape.newest_first,
        "the same in pieces");
  for (std::size_t i = 0; i < r.faults.size(); ++i) {
    Check(p.faults[i].line == r.faults[i].line && p.faults[i].what == r.faults[i].what,
          "the same faults in pieces");
  }
  for (std::size_t i = 0; i < r.draws.size(); ++i) {
    Check(p.draws[i].draw == r.draws[i].draw && p.draws[i].date == r.draws[i].date &&
              p.draws[i].line == r.draws[i].line,
          "the same draws in pieces");
  }
  return 0;
}
