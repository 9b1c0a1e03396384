// FrequencyWindow: the program window of AppState 1.
#ifndef LK_VIEWS_FREQUENCY_WINDOW_H_
#define LK_VIEWS_FREQUENCY_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class FrequencyWindow : public LotteryWindow {
 public:
  FrequencyWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_FREQUENCY_WINDOW_H_
