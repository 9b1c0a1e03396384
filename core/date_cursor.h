// The date cursor of the three date selection windows and its movement rules.
#ifndef LK_CORE_DATE_CURSOR_H_
#define LK_CORE_DATE_CURSOR_H_

#include "core/civil_date.h"
#include "core/draw_calendar.h"

namespace lk {

// Which rules a selection window moves its cursor by.
enum class CursorKind {
  kArchive,  // chart and graph selection: SelectedDraw over 0..DrawLimit - 1
  kEntry,    // entry selection: RingCursor over 1..209 (209 = the next draw)
};

struct DateCursor {
  int SelectedDraw = 0;  // archive index under the cursor
  int DrawLimit = 0;     // archive size, for kArchive
  int RingCursor = 0;    // RecentDraws row, for kEntry
  int TotalDraws = 0;    // the entry window's copy; SelectedDraw = TotalDraws - 209 + RingCursor
};

// Cursor commands: buttons 1021..1026, menu commands 301..304 (back) and 401..404 (forward).
inline constexpr int kDrawBack = 1021;
inline constexpr int kDrawAhead = 1022;
inline constexpr int kEightBack = 1023;
inline constexpr int kEightAhead = 1024;
inline constexpr int kFirstEntered = 1025;
inline constexpr int kLastEntered = 1026;

// The position a window opens on: the newest draw (chart, entry) or the first draw (graph).
DateCursor OpenChartCursor(int total_draws);
DateCursor OpenGraphCursor(int total_draws);
DateCursor OpenEntryCursor(int total_draws);

// Applies one cursor command; commands that the kind does not have leave the cursor alone.
void MoveDateCursor(DateCursor& cursor, CursorKind kind, int command);

// Moves the cursor to the first draw of `date` that it can reach (the entry kind only the
// rows it holds, and the next draw on its own date); false, and the cursor left alone, when
// that day holds no such draw.
bool MoveDateCursorToDay(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                         const CivilDate& date);

}  // namespace lk

#endif  // LK_CORE_DATE_CURSOR_H_
