#include "views/overdue_window.h"

#include <utility>

namespace lk {

OverdueWindow::OverdueWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 4;
  AddButton({1013, "Exit", 7, 395, 625, 40});
  SetMenu("MENU4");
  State().DrawsToTest = 1;
}

void OverdueWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawBox(dc, 1, 1, 637, 439, 3, colors::kRed);
}

}  // namespace lk
