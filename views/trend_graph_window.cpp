#include "views/trend_graph_window.h"

#include <utility>

namespace lk {

TrendGraphWindow::TrendGraphWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 12;
  AddButton({1015, "Number DN", 7, 395, 208, 40});
  AddButton({1016, "Number UP", 215, 395, 208, 40});
  AddButton({1017, "Exit", 423, 395, 209, 40});
  SetMenu("MENU_2");
}

void TrendGraphWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawBox(dc, 1, 1, 637, 439, 3, colors::kRed);
}

}  // namespace lk
