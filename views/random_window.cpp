#include "views/random_window.h"

#include <utility>

namespace lk {

namespace {

struct BoxColors {
  Color frame;
  Color digit;
};
constexpr std::array<BoxColors, 5> kBoxColors = {{
    {colors::kYellow, colors::kBlue},
    {colors::kGreen, colors::kOrange},
    {colors::kCyan, colors::kMagenta},
    {colors::kMagenta, colors::kYellow},
    {colors::kRed, colors::kGreen},
}};

// Adds the blocks of `digit`'s set cells with the glyph's centre column at x0.
void AddGlyph(std::vector<Point>& blocks, int digit, int x0, int d) {
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= 2; ++b)
      if (DigitCell(digit, a, b)) blocks.push_back({x0 + 10 * b, 19 * a + 28 + d});
}

}  // namespace

bool DigitCell(int digit, int a, int b) {
  // Only a number outside 1..39 reaches past 9; it draws nothing rather than read past the font.
  if (digit < 0 || digit > 9 || a < 0 || a > 6 || b < 0 || b > 2) return false;
  const int code = DigitFont[static_cast<std::size_t>(digit)][static_cast<std::size_t>(a)];
  return RowPatterns[static_cast<std::size_t>(code)][static_cast<std::size_t>(b)];
}

void SortRandomNumbers(std::array<int, 5>& numbers) {
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 5; ++j)
      if (numbers[i] > numbers[j]) std::swap(numbers[i], numbers[j]);
}

RandomResult ComputeRandom(const std::array<int, 5>& numbers) {
  RandomResult r;
  for (int k = 0; k < 5; ++k) {
    RandomBox& box = r.boxes[static_cast<std::size_t>(k)];
    const int v = numbers[static_cast<std::size_t>(k)];
    const int d = k % 2 == 1 ? 198 : 0;  // second and fourth box below: a zig-zag
    box.value = v;
    box.box = {120 * k + 18, d + 10, 120 * k + 140, d + 180};
    box.frame_color = kBoxColors[static_cast<std::size_t>(k)].frame;
    box.digit_color = kBoxColors[static_cast<std::size_t>(k)].digit;
    const int tens = v / 10;
    const int units = v % 10;
    // No leading zero: a one-digit number leaves the left half empty.
    if (tens > 0) AddGlyph(box.blocks, tens, 120 * k + 47, d);
    AddGlyph(box.blocks, units, 120 * k + 90, d);
  }
  return r;
}

void PaintRandom(Canvas& dc, const RandomResult& r) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, {1, 1}, {636, 438}, SolidPen(3, colors::kMagenta));
  for (const RandomBox& box : r.boxes) {
    const Pen previous = dc.SelectPen({PenStyle::kSolid, 1, box.digit_color});
    // The grey fill wipes the digits of the previous set.
    DrawBox(dc, box.box, SolidPen(5, box.frame_color));
    for (const Point& block : box.blocks) {
      for (int m = -3; m <= 6; ++m) {
        dc.MoveTo(block.x + m, block.y);
        dc.LineTo(block.x + m, block.y + 20);
      }
    }
    dc.SelectPen(previous);
  }
}

RandomWindow::RandomWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 10;
  AddButton({1019, "Generate New Random Numbers", 7, 386, 410, 50});
  AddButton({1013, "Exit", 417, 386, 215, 50});
  SetMenu("MENU0");
}

void RandomWindow::Paint(Canvas& dc) {
  SortRandomNumbers(State().RandomNumbers);
  PaintRandom(dc, ComputeRandom(State().RandomNumbers));
}

}  // namespace lk
