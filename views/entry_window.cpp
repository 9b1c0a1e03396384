#include "views/entry_window.h"

#include <utility>

namespace lk {

EntryWindow::EntryWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 13;
  AddButton({1000, "Save New Data and Exit", 353, 140, 279, 80});
  AddButton({1017, "Exit without Saving", 353, 356, 279, 80});
  SetMenu("MENU_3");
  State().PickX = 0;
  State().PickY = 0;
  const DrawRecord& draw = State().RecentDraws[static_cast<std::size_t>(State().cursor.RingCursor)];
  for (int j = 1; j <= 5; ++j) State().EntryNumbers[static_cast<std::size_t>(j)] = draw.At(j);
}

void EntryWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, colors::kRed);
}

}  // namespace lk
