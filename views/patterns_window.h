// PatternsWindow: the program window of AppState::kPatterns, a dot grid of the last 208 draws with
// the tested number's marks in yellow; a press on a row makes that row's number the tested one.
#ifndef LK_VIEWS_PATTERNS_WINDOW_H_
#define LK_VIEWS_PATTERNS_WINDOW_H_

#include <string>
#include <vector>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/lottery_window.h"

namespace lk {

// The band of y a press must fall in to pick a row: 34..345, eight pixels per number. The
// marks of number n are drawn in the same row, so a press picks the row it lands on.
inline constexpr int kPatternsPickTop = 34;
inline constexpr int kPatternsRowHeight = 8;
inline constexpr int kPatternsPickBottom = kPatternsPickTop + kNumberCount * kPatternsRowHeight - 1;

// The number whose row holds client y (kPatternsPickTop..kPatternsPickBottom): 1..39.
int PatternsRowNumber(int y);

// Applies a pending press (pick_y in the band) to `tested_number` and clears it to -1; no
// pending press leaves both as they are.
void ApplyPatternsPick(int& tested_number, int& pick_y);

// One mark of the grid: a draw column (1..208) and a number row (1..39).
struct PatternMark {
  int column = 0;
  int number = 0;
  bool tested = false;  // drawn yellow, not purple
};

// Everything the dynamic part draws: the three-character number text and every mark.
struct PatternsResult {
  int tested_number = 1;
  std::string number_text;         // " 7 ", "17 "
  std::vector<PatternMark> marks;  // columns 1..208, five each, in draw order
};

// The marks of rows 1..208 of `recent` (oldest first) with `tested_number` highlighted.
PatternsResult ComputePatterns(const RecentDrawTable& recent, int tested_number);

// Frame, time ticks and the texts under the grid.
void PaintPatternsStatic(Canvas& dc);
// The dynamic part: the tested number at (604, 10) and every mark of the grid.
void PaintPatterns(Canvas& dc, const PatternsResult& r);

class PatternsWindow : public LotteryWindow {
 public:
  PatternsWindow(WindowContext& context, LotteryWindow* parent);
  // Static part, then PatternsRedraw on the same context.
  void Paint(Canvas& dc) override;
  // A press in the grid band makes its row's number the tested one and redraws
  // the grid (kPatterns); others do nothing.
  void OnLeftButtonDown(int x, int y) override;
  // kPatterns: redraw the grid outside a paint.
  void InternalRedraw(ViewRedraw redraw) override;
  // A new tested number (its own click's) redraws the grid in place; any other change as
  // every window takes it.
  void OnModelChanged(ModelChange what) override;
  // The y of a press not yet applied; -1 when none is (a press is applied as it comes).
  int PendingPickY() const { return pick_y_; }

 private:
  int pick_y_ = -1;
  // Draws the dynamic part for the tested number on `dc`.
  void PatternsRedraw(Canvas& dc);
};

}  // namespace lk

#endif  // LK_VIEWS_PATTERNS_WINDOW_H_
