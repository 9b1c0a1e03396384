// FrequencyWindow (AppState::kFrequency): how often each number was drawn in one of the five recent
// draws windows, as bars standing on the lowest count.
#ifndef LK_VIEWS_FREQUENCY_WINDOW_H_
#define LK_VIEWS_FREQUENCY_WINDOW_H_

#include <array>
#include <string>
#include <vector>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/lottery_window.h"
#include "views/count_chart.h"

namespace lk {

// The counts of one draws window and the chart's vertical scale.
// max and min are the highest and lowest count, CountMax and CountMin.
struct FrequencyResult : CountChartScale {
  int draws_to_test = 0;
  NumberCounts count{};  // [1..39]; [0] unused
};

// Counts the numbers of the RecentDraws rows of ring window `draws_to_test`; any other
// selector counts no draw. Entries outside 1..39 are not counted.
FrequencyResult ComputeFrequency(const RecentDrawTable& recent, int draws_to_test);

// Draws the whole view (frame, axes, labels, title, scale, bars) for `r`.
void PaintFrequency(Canvas& dc, const FrequencyResult& r);

class FrequencyWindow : public LotteryWindow {
 public:
  FrequencyWindow(WindowContext& context, LotteryWindow* parent);
  // Recounts the chosen window of RecentDraws and draws the chart.
  void Paint(Canvas& dc) override;
  // A number's bar: its count in the chosen draws window, with the window's dates.
  std::string TooltipAt(int x, int y) override;
};

}  // namespace lk

#endif  // LK_VIEWS_FREQUENCY_WINDOW_H_
