// EntryWindow: the program window of AppState 13.
#ifndef LK_VIEWS_ENTRY_WINDOW_H_
#define LK_VIEWS_ENTRY_WINDOW_H_

#include <string>

#include "ui/lottery_window.h"

namespace lk {

class EntryWindow : public LotteryWindow {
 public:
  EntryWindow(WindowContext& context, LotteryWindow* parent, std::string title);
  void Paint(Canvas& dc) override;
};

}  // namespace lk

#endif  // LK_VIEWS_ENTRY_WINDOW_H_
