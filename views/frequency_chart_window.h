// The Frequency Chart: how often each number was drawn from the first draw through the
// selected one, as 39 bars over an axis that starts at the least drawn count.
#ifndef LK_VIEWS_FREQUENCY_CHART_WINDOW_H_
#define LK_VIEWS_FREQUENCY_CHART_WINDOW_H_

#include <array>
#include <string>
#include <vector>

#include "core/draw_store.h"
#include "ui/canvas.h"
#include "ui/lottery_window.h"

namespace lk {

// One drawn tick of the y axis; a labelled tick is longer and carries its level.
struct ChartTick {
  int y = 0;      // offset above the base line: the tick is drawn at 355 - y
  int level = 0;  // the count the tick stands for
  bool labelled = false;
};

// One bar: its x, its height above the base line and its top as drawn.
struct ChartBar {
  int x = 0;
  int height = 0;
  int top = 0;          // 355 - height, or 356 (a stub below the base line) for height 0
  bool leader = false;  // a dotted leader from the axis to the top
};

struct FrequencyChartResult {
  std::array<int, 40> NumberCounts{};  // index 1..39
  int CountMax = 1;
  int CountMin = 32000;
  double Scale = 0.0;  // pixels per count, at least 0.1
  int LabelStep = 1;
  std::vector<ChartTick> ticks;     // in drawing order, only those below the 335 offset
  std::array<ChartBar, 40> bars{};  // index 1..39
};

// Counts of draws 0 through `selected_draw` (bounded by the archive) and the chart layout.
// All counts equal would leave no range to scale by; the range is then taken as 1.
FrequencyChartResult ComputeFrequencyChart(const DrawStore& store, int selected_draw);

// The whole view: frame, axes, labels, the two date texts, ticks and bars.
void PaintFrequencyChart(Canvas& dc, const FrequencyChartResult& r,
                         const std::string& date_count_text);

class FrequencyChartWindow : public LotteryWindow {
 public:
  FrequencyChartWindow(WindowContext& context, LotteryWindow* parent);
  // Recounts up to the selected draw and paints the chart.
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_FREQUENCY_CHART_WINDOW_H_
