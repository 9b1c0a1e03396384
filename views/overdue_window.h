// OverdueWindow: the program window of AppState 4.
#ifndef LK_VIEWS_OVERDUE_WINDOW_H_
#define LK_VIEWS_OVERDUE_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class OverdueWindow : public LotteryWindow {
 public:
  OverdueWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_OVERDUE_WINDOW_H_
