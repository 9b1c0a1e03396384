#include "views/frequency_chart_window.h"

#include <utility>

namespace lk {

FrequencyChartWindow::FrequencyChartWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 11;
  AddButton({1017, "Exit", 403, 396, 230, 40});
  SetMenu("MENU_1");
}

void FrequencyChartWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawBox(dc, 1, 1, 637, 439, 3, colors::kRed);
}

}  // namespace lk
