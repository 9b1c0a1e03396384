// RandomWindow: the program window of AppState::kRandom, which shows the five random ticket numbers
// as large dot-matrix digits in five zig-zag boxes.
#ifndef LK_VIEWS_RANDOM_WINDOW_H_
#define LK_VIEWS_RANDOM_WINDOW_H_

#include <array>
#include <string>
#include <vector>

#include "core/random_numbers.h"
#include "raster/canvas.h"
#include "raster/geometry.h"
#include "ui/lottery_window.h"

namespace lk {

// Digits 0..9 as seven row codes each, top row first; a code selects one of RowPatterns.
inline constexpr std::array<std::array<int, 7>, 10> DigitFont = {{
    {6, 4, 4, 4, 4, 4, 6},
    {1, 1, 1, 1, 1, 1, 1},
    {6, 4, 0, 1, 3, 3, 6},
    {6, 4, 0, 2, 0, 4, 6},
    {3, 4, 4, 6, 0, 0, 0},
    {6, 3, 3, 6, 0, 4, 6},
    {6, 4, 3, 3, 6, 4, 6},
    {6, 0, 0, 1, 1, 3, 3},
    {6, 4, 6, 1, 6, 4, 6},
    {6, 4, 6, 0, 0, 4, 6},
}};

// Row code p's cells (left, middle, right) are the three bits of p + 1, left the high bit.
inline constexpr std::array<std::array<bool, 3>, 7> RowPatterns = {{
    {false, false, true},
    {false, true, false},
    {false, true, true},
    {true, false, false},
    {true, false, true},
    {true, true, false},
    {true, true, true},
}};

// True when cell (row a = 0..6, column b = 0..2) of `digit` is set; false outside 0..9.
bool DigitCell(int digit, int a, int b);

// One of the five boxes: its number, where it stands, its colours and the digit blocks.
struct RandomBox {
  int value = 0;
  Rect box;                   // DrawBox corners (left, top, right, bottom)
  Color frame_color;          // border, width 5
  Color digit_color;          // the blocks' colour
  std::vector<Point> blocks;  // per block: x of its column's centre line, y of its top
};

// The picture of one set.
struct RandomResult {
  std::array<RandomBox, kNumbersPerDraw> boxes;  // left to right
};

// The five boxes of `numbers` in the order given (the paint sorts first).
RandomResult ComputeRandom(const Ticket& numbers);

// Magenta frame, the five boxes where ComputeRandom puts them, then each box's digit blocks in
// its digit colour; the selected pen is left as it was.
void PaintRandom(Canvas& dc, const RandomResult& r);

class RandomWindow : public LotteryWindow {
 public:
  RandomWindow(WindowContext& context, LotteryWindow* parent);
  // Sorts RandomNumbers in place and draws them.
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_RANDOM_WINDOW_H_
