// SkipTableWindow: the program window of AppState::kSkipTable, which tables the lengths of the runs
// of draws in which the tested number was not drawn.
#ifndef LK_VIEWS_SKIP_TABLE_WINDOW_H_
#define LK_VIEWS_SKIP_TABLE_WINDOW_H_

#include <array>
#include <span>
#include <string>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/draws_window.h"
#include "ui/lottery_window.h"

namespace lk {

// Cells 0..98 hold runs of exactly that length; cell 99 pools every run of 99 or more.
inline constexpr int kSkipCells = 100;
using SkipCountTable = std::array<int, kSkipCells>;

// The draws window of a stretch choice; any selector that names none falls back to the first.
const DrawsWindow& SkipWindow(int draws_to_test);

// The draws a stretch choice covers: its window's size, or every stored draw since the first.
int SkipStretch(int draws_to_test, int total_draws);

// Counts, by length, the runs without `tested_number` that end among the last `n` draws of
// `archive` (oldest first), each at its full length, plus the open run up to the newest draw.
SkipCountTable CountSkips(std::span<const DrawRecord> archive, int tested_number, int n);
// The same counts from where the number was drawn (`occurrences`, ascending archive indices)
// in an archive of `total_draws`: the cost is the occurrences in the stretch, not the archive.
SkipCountTable CountSkips(std::span<const int> occurrences, int total_draws, int n);

// What one redraw shows: the number, the stretch, the counts.
struct SkipTableResult {
  int tested_number = 1;
  int draws_to_test = 1;
  int total_draws = 0;  // stored draws, shown in yellow for "Since May 24, 1991"
  SkipCountTable SkipCounts{};
  // The stretch title as this history words it; empty: SkipTableTitle's.
  std::string title;
};

// The table of `tested_number` over the stretch `draws_to_test` (1..6) of `archive`.
SkipTableResult ComputeSkipTable(std::span<const DrawRecord> archive, int tested_number,
                                 int draws_to_test);
// The same table from the store's own index of where each number was drawn.
SkipTableResult ComputeSkipTable(const DrawStore& store, int tested_number, int draws_to_test);

// The blue padded stretch title drawn at (240, 7); the last one is for "Since May 24, 1991".
std::string SkipTableTitle(int draws_to_test);

// Frame, headings, grid and "Tested Number:"; the table itself is PaintSkipTable's.
void PaintSkipTableStatic(Canvas& dc);
// The dynamic part: tested number, every cell wiped then its count, the stretch title.
void PaintSkipTable(Canvas& dc, const SkipTableResult& r);

class SkipTableWindow : public LotteryWindow {
 public:
  SkipTableWindow(WindowContext& context, LotteryWindow* parent);
  // Static part, then SkipTableRedraw on the same context.
  void Paint(Canvas& dc) override;
  // kSkipTable: recompute and redraw the table outside a paint.
  void InternalRedraw(ViewRedraw redraw) override;

 private:
  // Recomputes from the program state and draws the dynamic part on `dc`.
  void SkipTableRedraw(Canvas& dc);
};

}  // namespace lk

#endif  // LK_VIEWS_SKIP_TABLE_WINDOW_H_
