#include "views/frequency_chart_window.h"

#include <algorithm>
#include <utility>

namespace lk {

FrequencyChartResult ComputeFrequencyChart(const DrawStore& store, int selected_draw) {
  FrequencyChartResult r;
  const int last = std::min(selected_draw, store.TotalDraws() - 1);
  for (int n = 1; n <= 39; ++n) {
    r.NumberCounts[static_cast<std::size_t>(n)] = store.OccurrencesUpTo(n, last);
  }
  r.CountMax = 1;
  r.CountMin = 32000;
  for (int n = 1; n <= 39; ++n) {
    if (r.NumberCounts[static_cast<std::size_t>(n)] > r.CountMax) {
      r.CountMax = r.NumberCounts[static_cast<std::size_t>(n)];
    }
    if (r.NumberCounts[static_cast<std::size_t>(n)] < r.CountMin) {
      r.CountMin = r.NumberCounts[static_cast<std::size_t>(n)];
    }
  }
  // Equal counts leave no range: scale as if it were one count.
  const int range = std::max(1, r.CountMax - r.CountMin);
  // The scale is kept as the fraction num / den as well: in binary fractions 331 / 41 x 41
  // came out as 330.99..., and summing 331 / 11 eleven times as much, a pixel short.
  long long num = 331;
  long long den = range;
  if (range > 3310) {  // below the floor of 0.1 pixels per count
    num = 1;
    den = 10;
  }
  r.Scale = static_cast<double>(num) / static_cast<double>(den);
  r.LabelStep = static_cast<int>(16 * den / num) + 1;

  // The loop tests the truncated offset of the previous tick, not the running sum: the sum
  // after k ticks is k x Scale.
  int y = 0;
  int level = r.CountMin;
  for (long long k = 1; y * den + num < 350 * den; ++k) {
    y = static_cast<int>(k * num / den);
    ++level;
    if (y >= 335) continue;
    r.ticks.push_back({y, level, level % r.LabelStep == 0});
  }

  for (int n = 1; n <= 39; ++n) {
    ChartBar& bar = r.bars[static_cast<std::size_t>(n)];
    const int count = r.NumberCounts[static_cast<std::size_t>(n)];
    bar.x = 15 * n + 39;
    bar.height = static_cast<int>((count - r.CountMin) * num / den);
    bar.top = bar.height == 0 ? 356 : 355 - bar.height;
    bar.leader = count != r.CountMin;
  }
  return r;
}

namespace {

// The frame, the axis below the bars, the number labels and the headings.
void PaintFrequencyChartBase(Canvas& dc, int /*unused*/) {
  DrawBox(dc, 1, 1, 637, 439, 3, colors::kRed);
  DrawLine(dc, 38, 357, 630, 357, PenStyle::kSolid, 3, colors::kDarkGreen);

  dc.SetTextColor(colors::kYellow);
  for (int n = 1; n <= 39; ++n) {
    const std::string field = NumText(n, 2);
    dc.TextOut(15 * n + 35, 363, field.substr(0, 1), 1);
    dc.TextOut(15 * n + 35, 376, field.substr(1, 1), 1);
  }

  dc.SetTextColor(colors::kNavy);
  dc.TextOut(50, 5, "Number of Times Numbers Drawn");
  dc.TextOut(5, 395, "From:");
  dc.TextOut(22, 415, "To:");

  dc.SetTextColor(colors::kBlue);
  dc.TextOut(51, 395, "Friday May 24, 1991");
}

}  // namespace

void PaintFrequencyChart(Canvas& dc, const FrequencyChartResult& r,
                         const std::string& date_count_text) {
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart(PaintFrequencyChartBase, 0);
  dc.TextOut(51, 415, date_count_text);

  DrawLine(dc, 40, 5, 40, 356, PenStyle::kSolid, 3, colors::kDarkGreen);

  dc.SetTextColor(colors::kPurple);
  for (const ChartTick& tick : r.ticks) {
    if (tick.labelled) {
      dc.TextOut(3, 347 - tick.y, NumText(tick.level, 4));
      DrawLine(dc, 35, 355 - tick.y, 39, 355 - tick.y, PenStyle::kSolid, 1, colors::kPurple);
    } else {
      DrawLine(dc, 37, 355 - tick.y, 39, 355 - tick.y, PenStyle::kSolid, 1, colors::kPurple);
    }
  }
  dc.TextOut(3, 355, NumText(r.CountMin, 4));

  for (int n = 39; n >= 1; --n) {
    const ChartBar& bar = r.bars[static_cast<std::size_t>(n)];
    DrawLine(dc, bar.x, 355, bar.x, bar.top, PenStyle::kSolid, 3, colors::kPurple);
    if (bar.leader) {
      DrawLine(dc, 41, bar.top, bar.x, bar.top, PenStyle::kDotted, 1, colors::kMagenta);
    }
  }
}

FrequencyChartWindow::FrequencyChartWindow(WindowContext& context, LotteryWindow* parent,
                                           std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 11;
  AddButton({1017, "Exit", 403, 396, 230, 40});
  SetMenu("MENU_1");
}

void FrequencyChartWindow::Paint(Canvas& dc) {
  const ProgramState& state = State();
  PaintFrequencyChart(dc, ComputeFrequencyChart(state.store, state.cursor.SelectedDraw),
                      state.DateCountText);
}

}  // namespace lk
