// ConjunctionWindow: the program window of AppState 3.
#ifndef LK_VIEWS_CONJUNCTION_WINDOW_H_
#define LK_VIEWS_CONJUNCTION_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class ConjunctionWindow : public LotteryWindow {
 public:
  ConjunctionWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_CONJUNCTION_WINDOW_H_
