// The Frequency Chart: how often each number was drawn from the first draw through the
// selected one, as 39 bars over an axis that starts at the least drawn count.
#ifndef LK_VIEWS_FREQUENCY_CHART_WINDOW_H_
#define LK_VIEWS_FREQUENCY_CHART_WINDOW_H_

#include <array>
#include <string>
#include <vector>

#include "core/draw_calendar.h"
#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/lottery_window.h"
#include "views/count_chart.h"

namespace lk {

struct FrequencyChartResult {
  NumberCounts counts{};  // index 1..39
  int CountMax = 1;
  int CountMin = 32000;
  double Scale = 0.0;  // pixels per count, at least 0.1
  int LabelStep = 1;
  std::vector<ChartTick> ticks;  // in drawing order, only those below the 335 offset
  ChartBars bars{};              // index 1..39
};

// Counts of draws 0 through `selected_draw` (bounded by the archive) and the chart layout.
// All counts equal would leave no range to scale by; the range is then taken as 1.
FrequencyChartResult ComputeFrequencyChart(const DrawStore& store, int selected_draw);

// The whole view: frame, axes, labels, the two date texts ("From:" the first draw's date,
// "To:" the selected draw's count text), ticks and bars.
void PaintFrequencyChart(Canvas& dc, const FrequencyChartResult& r,
                         const std::string& date_count_text,
                         const std::string& first_date_text = DrawDateText(0));

class FrequencyChartWindow : public LotteryWindow {
 public:
  FrequencyChartWindow(WindowContext& context, LotteryWindow* parent);
  // Recounts up to the selected draw and paints the chart.
  void Paint(Canvas& dc) override;
  // A number's bar: how often it was drawn from the first draw to the selected one.
  std::string TooltipAt(int x, int y) override;
};

}  // namespace lk

#endif  // LK_VIEWS_FREQUENCY_CHART_WINDOW_H_
