#include "views/frequency_window.h"

#include <utility>

namespace lk {

FrequencyWindow::FrequencyWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 1;
  AddButton({717, "208 Draws", 7, 395, 104, 40});
  AddButton({718, "104 Draws", 111, 395, 104, 40});
  AddButton({719, "52 Draws", 215, 395, 104, 40});
  AddButton({720, "26 Draws", 319, 395, 104, 40});
  AddButton({721, "13 Draws", 423, 395, 104, 40});
  AddButton({1013, "Exit", 527, 395, 105, 40});
  SetMenu("MENU1");
  State().DrawsToTest = 1;
}

void FrequencyWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawBox(dc, 1, 1, 637, 439, 3, colors::kRed);
}

}  // namespace lk
