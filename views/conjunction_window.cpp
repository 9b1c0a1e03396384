#include "views/conjunction_window.h"

#include <utility>

#include "views/frequency_window.h"

namespace lk {

ConjunctionResult ComputeConjunction(const RecentDrawTable& recent, int tested_number,
                                     int draws_to_test) {
  ConjunctionResult r;
  r.tested_number = tested_number;
  r.draws_to_test = draws_to_test;
  if (draws_to_test >= 1 && draws_to_test <= 5) {
    for (int i = WindowStarts[draws_to_test]; i <= 208; ++i) {
      if (!recent[i].Contains(tested_number)) continue;
      for (int j = 1; j <= 5; ++j) {
        const int m = recent[i].At(j);
        if (m >= 1 && m <= 39) ++r.PartnerCounts[m];
      }
    }
  }
  const bool tested_valid = tested_number >= 1 && tested_number <= 39;
  if (tested_valid) {
    r.drawn = r.PartnerCounts[tested_number];
    r.PartnerCounts[tested_number] = 0;
  }
  r.max = 1;
  r.min = 32000;
  for (int n = 1; n <= 39; ++n) {
    if (n == tested_number) continue;
    if (r.PartnerCounts[n] > r.max) r.max = r.PartnerCounts[n];
    if (r.PartnerCounts[n] < r.min) r.min = r.PartnerCounts[n];
  }
  // Every other number drawn equally often (and at least once) leaves no range: take it as 1.
  const ChartScale scale = WholePixelScale(317, r.max, r.min);
  r.scale = scale.scale;
  r.label_step = scale.label_step;
  return r;
}

int ConjunctionSelection(int click_x) {
  // Only x 50..634 can be stored by a click; anything else would give no number 1..39.
  if (click_x < 50 || click_x >= 635) return 0;
  return (click_x - 50) / 15 + 1;
}

bool InConjunctionArea(int x, int y) { return x > 49 && x < 635 && y > 30 && y < 393; }

namespace {

// The frame, axes and number labels, the tested number's label in yellow.
void PaintConjunctionBase(Canvas& dc, int tested_number) {
  DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, colors::kRed));
  DrawLine(dc, {38, 357}, {630, 357}, SolidPen(3, colors::kDarkGreen));
  for (int n = 1; n <= 39; ++n) {
    dc.SetTextColor(n == tested_number ? colors::kYellow : colors::kDarkRed);
    DrawNumberLabel(dc, n);
  }
  DrawLine(dc, {40, 5}, {40, 356}, SolidPen(3, colors::kDarkGreen));
}

}  // namespace

void PaintConjunction(Canvas& dc, const ConjunctionResult& r) {
  auto text = [&dc](int x, int y, std::string_view s) {
    dc.TextOut(x, y, s, static_cast<int>(s.size()));
  };
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart(PaintConjunctionBase, r.tested_number);
  dc.SetTextColor(colors::kDarkRed);
  text(230, 5, PastDrawsTitle(r.draws_to_test));

  dc.SetTextColor(colors::kYellow);
  dc.TextOut(480, 5, NumText(r.tested_number, 2), 2);
  dc.TextOut(558, 5, NumText(r.drawn, 3), 3);
  dc.SetTextColor(colors::kPurple);
  text(420, 5, "Number:");
  text(510, 5, "Drawn:");
  text(590, 5, r.drawn == 1 ? "Time" : "Times");

  int h = 0;
  int label = r.min;
  while (h + r.scale < 360) {
    h += r.scale;
    ++label;
    if (label % r.label_step == 0 && h < 340) {
      dc.TextOut(8, 347 - h, NumText(label, 3), 3);
      DrawLine(dc, {36, 355 - h}, {40, 355 - h}, SolidPen(1, colors::kPurple));
    }
  }
  dc.TextOut(8, 348, NumText(r.min, 3), 3);

  for (int n = 39; n >= 1; --n) {
    if (n == r.tested_number) continue;
    const int x = 15 * n + 39;
    int y = 355 - (r.PartnerCounts[n] - r.min) * r.scale;
    if (y == 355) y = 356;
    DrawLine(dc, {x, 355}, {x, y}, SolidPen(3, colors::kNavy));
    if (r.PartnerCounts[n] != r.min) {
      DrawLine(dc, {44, y}, {x, y}, DottedPen(1, colors::kMagenta));
    }
  }
}

ConjunctionWindow::ConjunctionWindow(WindowContext& context, LotteryWindow* parent,
                                     std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 3;
  for (ButtonSpec& button : DrawsWindowButtons()) AddButton(std::move(button));
  SetMenu("MENU3");
  State().DrawsToTest = 1;
  State().ConjunctionClickX = 1000;
}

void ConjunctionWindow::Paint(Canvas& dc) {
  ProgramState& state = State();
  const int selected = ConjunctionSelection(state.ConjunctionClickX);
  if (selected != 0) state.TestedNumber = selected;
  PaintConjunction(dc,
                   ComputeConjunction(state.RecentDraws, state.TestedNumber, state.DrawsToTest));
}

void ConjunctionWindow::OnLeftButtonDown(int x, int y) {
  ProgramState& state = State();
  state.ConjunctionClickX = x;
  if (InConjunctionArea(x, y)) {
    InvalidateView();
  } else {
    state.ConjunctionClickX = 1000;
  }
}

}  // namespace lk
