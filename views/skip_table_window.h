// SkipTableWindow: the program window of AppState 9.
#ifndef LK_VIEWS_SKIP_TABLE_WINDOW_H_
#define LK_VIEWS_SKIP_TABLE_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class SkipTableWindow : public LotteryWindow {
 public:
  SkipTableWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_SKIP_TABLE_WINDOW_H_
