// PatternsWindow: the program window of AppState 6.
#ifndef LK_VIEWS_PATTERNS_WINDOW_H_
#define LK_VIEWS_PATTERNS_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class PatternsWindow : public LotteryWindow {
 public:
  PatternsWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_PATTERNS_WINDOW_H_
