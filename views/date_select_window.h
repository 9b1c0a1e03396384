// The three date selection windows: a calendar with a date cursor over the archive.
#ifndef LK_VIEWS_DATE_SELECT_WINDOW_H_
#define LK_VIEWS_DATE_SELECT_WINDOW_H_

#include <array>
#include <optional>
#include <string>

#include "core/date_cursor.h"
#include "core/draw_calendar.h"
#include "core/draw_store.h"
#include "core/random_numbers.h"
#include "raster/canvas.h"
#include "ui/lottery_window.h"
#include "views/date_texts.h"

namespace lk {

// What one calendar redraw shows: the draw under the cursor, its texts, its month and numbers.
struct CalendarResult {
  DrawDay date;               // date of the selected draw
  std::string day_field;      // the day as a two-character field, as the grid cells hold it
  std::string DateText;       // short form of the date
  std::string DateCountText;  // short form padded to 29, then the count of draws
  std::string panel_text;     // short form widened to at least 50 characters
  std::string month_header;   // month name and year widened to at least 30 characters
  MonthGridDays days;         // the 6 x 7 month grid's days, none in a blank cell
  MonthGridCells cells;       // the grid's cells as painted
  Ticket numbers{};           // the panel numbers; zeros for a draw not entered
};

// The calendar of the draw under `cursor`: the entry kind shows the `recent` row RingCursor,
// the archive kind the archive record SelectedDraw; a position outside the data shows zeros.
CalendarResult ComputeCalendar(const DrawStore& store, const RecentDrawTable& recent,
                               const DateCursor& cursor, CursorKind kind);

// A text and where its top-left corner goes.
struct PlacedText {
  std::string text;
  int x = 0;
  int y = 0;
};

// The prompt of the selection window of `state` (or of its second-level window); an empty
// text for any other state.
PlacedText CalendarPrompt(AppState state);

// The day of the month grid of `r` shown at client (x, y); nothing off the six weeks' cells
// or on a blank one.
std::optional<CivilDate> CalendarDayAt(const CalendarResult& r, int x, int y);

// The tooltip of `day` in `calendar`: "Tuesday June 16, 2020: 15 21 23 24 28" for each of its
// draws (the next draw, not yet held, "the next draw"), or "...: no draw".
std::string CalendarDayTip(const DrawStore& store, const CivilDate& day);

// The static part: outlines, panels, the banner and prompt of `state`, grid, weekdays.
void CalendarFrame(Canvas& dc, AppState state);
// The dynamic part: panel date, month header, the 42 cells with the red box, the numbers.
void CalendarRedraw(Canvas& dc, const CalendarResult& r);

// What the three windows share: the buttons, the calendar paint, the cursor kind.
class DateSelectWindow : public LotteryWindow {
 public:
  // CalendarFrame, then the calendar redraw.
  void Paint(Canvas& dc) override;
  // kCalendar: the calendar redraw on a canvas of its own, no invalidation.
  void InternalRedraw(ViewRedraw redraw) override;
  // A click on a day of the month grid that holds a draw moves the cursor to that day's first
  // draw, as the cursor buttons move it; anywhere else it does nothing.
  void OnLeftButtonDown(int x, int y) override;
  // Left/Right, Up/Down, Home (archive) and End press the cursor buttons they stand for; Page
  // Up/Down go a month, Home in the entry selection to its first row.
  bool OnKey(const KeyPress& key) override;
  // A day of the month grid: its draws' numbers, or that it had no draw.
  std::string TooltipAt(int x, int y) override;
  CursorKind Kind() const { return kind_; }

 protected:
  DateSelectWindow(WindowContext& context, LotteryWindow* parent, AppState state, CursorKind kind,
                   const char* action_text);

 private:
  // Recomputes the calendar from the state, stores the date texts there, and draws it.
  void RunCalendarRedraw(Canvas& dc);

  CursorKind kind_;
};

class ChartSelectWindow : public DateSelectWindow {
 public:
  ChartSelectWindow(WindowContext& context, LotteryWindow* parent);
};

class EntrySelectWindow : public DateSelectWindow {
 public:
  EntrySelectWindow(WindowContext& context, LotteryWindow* parent);
};

class GraphSelectWindow : public DateSelectWindow {
 public:
  GraphSelectWindow(WindowContext& context, LotteryWindow* parent);
};

}  // namespace lk

#endif  // LK_VIEWS_DATE_SELECT_WINDOW_H_
