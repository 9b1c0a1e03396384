#include "views/date_select_window.h"

#include <utility>

namespace lk {

DateSelectWindow::DateSelectWindow(WindowContext& context, LotteryWindow* parent,
                                   std::string title, CursorKind kind, int app_state,
                                   const char* menu, const char* action_text)
    : LotteryWindow(context, parent, std::move(title)), kind_(kind) {
  State().AppState = app_state;
  const bool entry = kind == CursorKind::kEntry;
  AddButton({1020, action_text, 318, 310, 310, 60});
  AddButton({1013, "Exit", 318, 370, 310, 60});
  AddButton({1021, "1 Draw Back", 10, 310, 150, 40});
  AddButton({1023, "8 Draws Back", 10, 350, 150, 40});
  if (!entry) AddButton({1025, "First Entered Draw", 10, 390, 150, 40});
  AddButton({1022, "1 Draw Ahead", 160, 310, 150, 40});
  AddButton({1024, "8 Draws Ahead", 160, 350, 150, 40});
  if (entry) {
    AddButton({1026, "Last Entered Draw", 10, 390, 300, 40});
  } else {
    AddButton({1026, "Last Entered Draw", 160, 390, 150, 40});
  }
  SetMenu(menu);
}

void DateSelectWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, colors::kRed);
}

void DateSelectWindow::InternalRedraw(int /*command*/) {}

ChartSelectWindow::ChartSelectWindow(WindowContext& context, LotteryWindow* parent,
                                     std::string title)
    : DateSelectWindow(context, parent, std::move(title), CursorKind::kArchive, 5, "MENU5",
                       "View Chart") {
  State().cursor = OpenChartCursor(State().store.TotalDraws());
}

EntrySelectWindow::EntrySelectWindow(WindowContext& context, LotteryWindow* parent,
                                     std::string title)
    : DateSelectWindow(context, parent, std::move(title), CursorKind::kEntry, 7, "MENU7",
                       "Enter/Change Data") {
  State().cursor = OpenEntryCursor(State().store.TotalDraws());
}

GraphSelectWindow::GraphSelectWindow(WindowContext& context, LotteryWindow* parent,
                                     std::string title)
    : DateSelectWindow(context, parent, std::move(title), CursorKind::kArchive, 8, "MENU8",
                       "View Graph") {
  State().cursor = OpenGraphCursor(State().store.TotalDraws());
}

}  // namespace lk
