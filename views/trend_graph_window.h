// TrendGraphWindow: the program window of AppState 12.
#ifndef LK_VIEWS_TREND_GRAPH_WINDOW_H_
#define LK_VIEWS_TREND_GRAPH_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class TrendGraphWindow : public LotteryWindow {
 public:
  TrendGraphWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_TREND_GRAPH_WINDOW_H_
