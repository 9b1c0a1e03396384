#include "views/date_select_window.h"

#include <algorithm>
#include <utility>

#include "ui/command_ids.h"

namespace lk {

namespace {

std::array<int, 5> NumbersOf(const DrawRecord& record) {
  std::array<int, 5> out{};
  for (int j = 1; j <= 5; ++j) out[static_cast<std::size_t>(j - 1)] = record.At(j);
  return out;
}

}  // namespace

CalendarResult ComputeCalendar(const DrawStore& store, const RecentDrawTable& recent,
                               const DateCursor& cursor, CursorKind kind) {
  CalendarResult r;
  // Dates exist from the first draw on; a cursor before it shows the first draw.
  const int index = std::max(0, cursor.SelectedDraw);
  r.date = DrawDate(index);
  r.day_field = NumText(r.date.day, 2);
  r.DateText = DrawDateText(index);
  r.DateCountText = DateCountText(index);
  r.panel_text = PanelDateText(index);
  r.month_header = MonthHeaderText(r.date.year, r.date.month);
  r.cells = MonthGrid(r.date.year, r.date.month);
  if (kind == CursorKind::kEntry) {
    if (cursor.RingCursor >= 1 && cursor.RingCursor <= kNewDrawRow) {
      r.numbers = NumbersOf(recent[static_cast<std::size_t>(cursor.RingCursor)]);
    }
  } else if (cursor.SelectedDraw >= 0 && cursor.SelectedDraw < store.TotalDraws()) {
    r.numbers = NumbersOf(store.DrawArchive(cursor.SelectedDraw));
  }
  return r;
}

PlacedText CalendarPrompt(int app_state) {
  switch (app_state) {
    case 5:
    case 11:
      return {"Select End-Date for the Chart using Calendar", 330, 276};
    case 7:
    case 13:
      return {"Please use Calendar to Select the Date", 350, 276};
    case 8:
    case 12:
      return {"Select Start-Date for the Graph using Calendar", 324, 276};
  }
  return {};
}

void CalendarFrame(Canvas& dc, int app_state) {
  DrawFrame(dc, {1, 1}, {636, 438}, SolidPen(3, colors::kRed));
  DrawFrame(dc, {5, 5}, {313, 434}, SolidPen(3, colors::kMagenta));
  DrawFrame(dc, {313, 5}, {632, 434}, SolidPen(3, colors::kMagenta));

  dc.SetTextColor(colors::kNavy);
  dc.TextOut(338, 60, "Larkstead 'Vorrel 5' Numbers Drawn on:");
  const PlacedText prompt = CalendarPrompt(app_state);
  if (!prompt.text.empty()) dc.TextOut(prompt.x, prompt.y, prompt.text);

  for (int i = -1; i <= 7; ++i) {
    if (i >= 0) {
      const int x = 40 * i + 20;
      if (i == 0 || i == 7) {
        DrawLine(dc, {x, 14}, {x, 301}, SolidPen(2, colors::kBlue));
      } else {
        DrawLine(dc, {x, 50}, {x, 300}, SolidPen(2, colors::kBlue));
      }
    }
    if (i >= 1 && i <= 5) {
      DrawFrame(dc, {55 * i + 290, 158}, {55 * i + 325, 194}, SolidPen(3, colors::kMagenta));
    }
    const int y = 36 * i + 50;
    DrawLine(dc, {21, y}, {300, y}, SolidPen(2, colors::kBlue));
  }

  dc.SetTextColor(colors::kYellow);
  for (int d = 0; d <= 6; ++d)
    dc.TextOut(40 * d + 27, 60, DayNames[static_cast<std::size_t>(d)], 3);
}

void CalendarRedraw(Canvas& dc, const CalendarResult& r) {
  dc.SetTextColor(colors::kYellow);
  dc.TextOut(320, 96, r.panel_text);

  dc.SetTextColor(colors::kBlack);
  dc.TextOut(82, 24, r.month_header);

  for (int row = 1; row <= 6; ++row) {
    for (int col = 1; col <= 7; ++col) {
      const std::string& cell =
          r.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
      // Every cell gets its outline drawn, light grey wiping the box of an earlier day.
      const Color box = cell == r.day_field ? colors::kRed : colors::kLightGrey;
      DrawFrame(dc, {40 * col - 15, 36 * row + 55}, {40 * col + 14, 36 * row + 80},
                SolidPen(3, box));
      // Five characters even for a blank cell, so no digit of the previous month survives.
      const std::string text = std::string(" ").append(cell == "  " ? "   " : cell).append(" ");
      dc.TextOut(40 * col - 12, 36 * row + 60, text);
    }
  }

  dc.SetTextColor(colors::kBlue);
  for (int n = 1; n <= 5; ++n) {
    const std::string field =
        std::string(" ").append(NumText(r.numbers[static_cast<std::size_t>(n - 1)], 2)).append(" ");
    dc.TextOut(55 * n + 296, 168, field);
  }
}

DateSelectWindow::DateSelectWindow(WindowContext& context, LotteryWindow* parent, std::string title,
                                   CursorKind kind, int app_state, const char* menu,
                                   const char* action_text)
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

void DateSelectWindow::RunCalendarRedraw(Canvas& dc) {
  ProgramState& state = State();
  CalendarResult r = ComputeCalendar(state.store, state.RecentDraws, state.cursor, kind_);
  state.DateText = r.DateText;
  state.DateCountText = r.DateCountText;
  CalendarRedraw(dc, r);
}

void DateSelectWindow::Paint(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart(CalendarFrame, State().AppState);
  RunCalendarRedraw(dc);
}

void DateSelectWindow::InternalRedraw(int command) {
  if (command != cm_CalendarUpdate) return;
  Canvas& dc = BeginRedraw();
  dc.SetBkColor(colors::kLightGrey);
  RunCalendarRedraw(dc);
  EndRedraw();
}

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
