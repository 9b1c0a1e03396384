#include "views/patterns_window.h"

#include <utility>

namespace lk {

PatternsWindow::PatternsWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 6;
  AddButton({1013, "Exit", 7, 395, 625, 40});
  SetMenu("MENU6");
  State().DrawsToTest = 1;
  State().PickY = -1;
}

void PatternsWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, colors::kViolet);
}

}  // namespace lk
