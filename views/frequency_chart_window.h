// FrequencyChartWindow: the program window of AppState 11.
#ifndef LK_VIEWS_FREQUENCY_CHART_WINDOW_H_
#define LK_VIEWS_FREQUENCY_CHART_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class FrequencyChartWindow : public LotteryWindow {
 public:
  FrequencyChartWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_FREQUENCY_CHART_WINDOW_H_
