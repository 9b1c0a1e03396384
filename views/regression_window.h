// RegressionWindow: the program window of AppState 2.
#ifndef LK_VIEWS_REGRESSION_WINDOW_H_
#define LK_VIEWS_REGRESSION_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class RegressionWindow : public LotteryWindow {
 public:
  RegressionWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_REGRESSION_WINDOW_H_
