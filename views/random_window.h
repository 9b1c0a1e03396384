// RandomWindow: the program window of AppState 10.
#ifndef LK_VIEWS_RANDOM_WINDOW_H_
#define LK_VIEWS_RANDOM_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class RandomWindow : public LotteryWindow {
 public:
  RandomWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_RANDOM_WINDOW_H_
