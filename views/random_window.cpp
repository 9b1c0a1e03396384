#include "views/random_window.h"

#include <utility>

namespace lk {

RandomWindow::RandomWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 10;
  AddButton({1019, "Generate New Random Numbers", 7, 386, 410, 50});
  AddButton({1013, "Exit", 417, 386, 215, 50});
  SetMenu("MENU0");
}

void RandomWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, colors::kMagenta);
}

}  // namespace lk
