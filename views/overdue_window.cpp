#include "views/overdue_window.h"

#include <cmath>
#include <utility>

#include "views/frequency_window.h"

namespace lk {

OverdueResult ComputeOverdue(const RecentDrawTable& recent) {
  OverdueResult r;
  const double k_share = 1.0 / 195;
  for (int w = 1; w <= 5; ++w) {
    std::array<int, 40> count{};
    for (int i = WindowStarts[w]; i < WindowStarts[w + 1]; ++i) {
      for (int j = 1; j <= 5; ++j) {
        const int m = recent[i].At(j);
        if (m >= 1 && m <= 39) ++count[m];
      }
    }
    const double d = HalfWindows[w];
    for (int n = 1; n <= 39; ++n) {
      r.OverdueRatings[n] = r.OverdueRatings[n] - w * ((count[n] / d) - k_share);
    }
  }
  r.min = 0;
  r.max = -200;
  for (int n = 1; n <= 39; ++n) {
    if (r.OverdueRatings[n] < r.min) r.min = r.OverdueRatings[n];
    if (r.OverdueRatings[n] > r.max) r.max = r.OverdueRatings[n];
  }
  if (r.min < 0) {
    r.max = r.max - r.min;
    for (int n = 1; n <= 39; ++n) r.OverdueRatings[n] = r.OverdueRatings[n] - r.min;
    r.min = 0;
  }
  const double range = r.max - r.min;
  if (range > 0) {
    // A near-zero range from a damaged table would overflow; no bar can exceed 331 anyway.
    r.scale = static_cast<int>(std::fmin(331 / range, 32767));
  } else {
    r.scale = 1;  // every rating equal: all bars are stubs
  }
  if (r.scale == 0) r.scale = 1;
  r.bar_factor = r.scale * 0.25;
  for (int n = 1; n <= 39; ++n) {
    r.height[n] = 4 * static_cast<int>(r.OverdueRatings[n] * r.bar_factor);
  }
  return r;
}

namespace {

// The frame, axes, number labels and the fixed scale of ten steps.
void PaintOverdueBase(Canvas& dc, int /*unused*/) {
  DrawChartBase(dc);
  dc.SetTextColor(colors::kNavy);
  for (int k = 0; k <= 10; ++k) {
    const int h = 33 * k;
    if (k >= 1) DrawLine(dc, {36, 355 - h}, {39, 355 - h}, SolidPen(1, colors::kBlue));
    dc.TextOut(18, 347 - h, NumText(k, 2), 2);
  }
}

}  // namespace

void PaintOverdue(Canvas& dc, const OverdueResult& r) {
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart(PaintOverdueBase, 0);
  for (int n = 39; n >= 1; --n) {
    const int x = 15 * n + 39;
    int y = 355 - r.height[n];
    if (y == 355) y = 356;
    DrawLine(dc, {x, 355}, {x, y}, SolidPen(3, colors::kDarkRed));
    if (y < 355) DrawLine(dc, {45, y - 1}, {x, y - 1}, DottedPen(1, colors::kMagenta));
  }
}

OverdueWindow::OverdueWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 4;
  AddButton({1013, "Exit", 7, 395, 625, 40});
  SetMenu("MENU4");
  State().DrawsToTest = 1;
}

void OverdueWindow::Paint(Canvas& dc) { PaintOverdue(dc, ComputeOverdue(State().RecentDraws)); }

}  // namespace lk
