#include "views/skip_table_window.h"

#include <utility>

namespace lk {

SkipTableWindow::SkipTableWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 9;
  AddButton({1015, "Number DN", 7, 395, 208, 40});
  AddButton({1016, "Number UP", 215, 395, 208, 40});
  AddButton({1013, "Exit", 423, 395, 209, 40});
  SetMenu("MENU9");
  State().DrawsToTest = 1;
}

void SkipTableWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, colors::kRed);
}

}  // namespace lk
