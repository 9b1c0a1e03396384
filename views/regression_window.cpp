#include "views/regression_window.h"

#include <utility>

namespace lk {

RegressionWindow::RegressionWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 2;
  AddButton({1015, "Number DOWN", 7, 395, 208, 40});
  AddButton({1016, "Number UP", 215, 395, 208, 40});
  AddButton({1013, "Exit", 423, 395, 209, 40});
  SetMenu("MENU2");
  State().DrawsToTest = 1;
}

void RegressionWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawBox(dc, 1, 1, 637, 439, 3, colors::kRed);
}

}  // namespace lk
