#include "views/frequency_window.h"

#include <utility>

namespace lk {

std::string PastDrawsTitle(int draws_to_test) {
  switch (draws_to_test) {
    case 1:
      return "Past 208 Draws";
    case 2:
      return "Past 104 Draws";
    case 3:
      return "Past 52 Draws";
    case 4:
      return "Past 26 Draws";
    case 5:
      return "Past 13 Draws";
    default:
      return "";
  }
}

void DrawNumberLabel(Canvas& dc, int n) {
  const std::string text = NumText(n, 2);
  const int x = 15 * n + 35;
  dc.TextOut(x, 363, text, 1);
  dc.TextOut(x, 376, std::string_view(text).substr(1), 1);
}

FrequencyResult ComputeFrequency(const RecentDrawTable& recent, int draws_to_test) {
  FrequencyResult r;
  r.draws_to_test = draws_to_test;
  if (draws_to_test >= 1 && draws_to_test <= 5) {
    for (int k = WindowStarts[draws_to_test]; k <= 208; ++k) {
      for (int j = 1; j <= 5; ++j) {
        const int m = recent[k].At(j);
        if (m >= 1 && m <= 39) ++r.count[m];
      }
    }
  }
  r.CountMax = 1;
  r.CountMin = 32000;
  for (int n = 1; n <= 39; ++n) {
    if (r.count[n] > r.CountMax) r.CountMax = r.count[n];
    if (r.count[n] < r.CountMin) r.CountMin = r.count[n];
  }
  // Equal counts cannot come from whole draws, but a damaged table must not divide by zero.
  const ChartScale scale = WholePixelScale(331, r.CountMax, r.CountMin);
  r.scale = scale.scale;
  r.label_step = scale.label_step;
  return r;
}

ChartScale WholePixelScale(int pixels, int max, int min) {
  const int range = max > min ? max - min : 1;
  ChartScale s;
  s.scale = static_cast<int>(static_cast<double>(pixels) / range);
  if (s.scale == 0) s.scale = 1;
  s.label_step = static_cast<int>(16.0 / s.scale) + 1;
  return s;
}

void DrawChartBase(Canvas& dc) {
  DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, colors::kRed));
  DrawLine(dc, {38, 357}, {630, 357}, SolidPen(3, colors::kDarkGreen));
  dc.SetTextColor(colors::kYellow);
  for (int n = 1; n <= 39; ++n) DrawNumberLabel(dc, n);
  DrawLine(dc, {40, 5}, {40, 356}, SolidPen(3, colors::kDarkGreen));
}

void PaintFrequency(Canvas& dc, const FrequencyResult& r) {
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart([](Canvas& base, int) { DrawChartBase(base); }, 0);
  dc.SetTextColor(colors::kDarkRed);
  const std::string title = PastDrawsTitle(r.draws_to_test);
  if (!title.empty()) dc.TextOut(500, 5, title, static_cast<int>(title.size()));

  dc.SetTextColor(colors::kNavy);
  int h = 0;
  int v = r.CountMin;
  while (h + r.scale < 350) {
    h += r.scale;
    ++v;
    if (h >= 335) continue;
    if (v % r.label_step == 0) {
      dc.TextOut(8, 347 - h, NumText(v, 3), 3);
      DrawLine(dc, {35, 355 - h}, {39, 355 - h}, SolidPen(1, colors::kPurple));
    } else {
      DrawLine(dc, {37, 355 - h}, {39, 355 - h}, SolidPen(1, colors::kPurple));
    }
  }
  dc.TextOut(8, 350, NumText(r.CountMin, 3), 3);

  for (int n = 39; n >= 1; --n) {
    const int x = 15 * n + 39;
    const int height = (r.count[n] - r.CountMin) * r.scale;
    const int top = height == 0 ? 356 : 355 - height;
    DrawLine(dc, {x, 355}, {x, top}, SolidPen(3, colors::kPurple));
    if (r.count[n] != r.CountMin) {
      DrawLine(dc, {41, top}, {x, top}, DottedPen(1, colors::kMagenta));
    }
  }
}

std::vector<ButtonSpec> DrawsWindowButtons() {
  return {{717, "208 Draws", 7, 395, 104, 40},  {718, "104 Draws", 111, 395, 104, 40},
          {719, "52 Draws", 215, 395, 104, 40}, {720, "26 Draws", 319, 395, 104, 40},
          {721, "13 Draws", 423, 395, 104, 40}, {1013, "Exit", 527, 395, 105, 40}};
}

FrequencyWindow::FrequencyWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 1;
  for (ButtonSpec& button : DrawsWindowButtons()) AddButton(std::move(button));
  SetMenu("MENU1");
  State().DrawsToTest = 1;
}

void FrequencyWindow::Paint(Canvas& dc) {
  const ProgramState& state = State();
  PaintFrequency(dc, ComputeFrequency(state.RecentDraws, state.DrawsToTest));
}

}  // namespace lk
