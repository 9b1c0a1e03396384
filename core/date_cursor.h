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

// How a cursor can move.
enum class CursorMove {
  kOneBack,
  kOneAhead,
  kEightBack,
  kEightAhead,
  kFirst,  // to the first draw
  kLast,   // to the newest entered draw
  kBack,   // `draws` back
  kAhead,  // `draws` ahead
};

// One move; `draws` is how far kBack and kAhead go.
struct CursorStep {
  CursorMove move;
  int draws = 0;
};

// The position a window opens on: the newest draw (chart, entry) or the first draw (graph).
DateCursor OpenChartCursor(int total_draws);
DateCursor OpenGraphCursor(int total_draws);
DateCursor OpenEntryCursor(int total_draws);

// Applies one move; a move that the kind does not have leaves the cursor alone (the entry
// kind moves by one or eight and to the newest draw only).
void MoveDateCursor(DateCursor& cursor, CursorKind kind, CursorStep step);

// Moves the cursor to the first draw of `date` that it can reach (the entry kind only the
// rows it holds, and the next draw on its own date); false, and the cursor left alone, when
// that day holds no such draw.
bool MoveDateCursorToDay(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                         const CivilDate& date);

// The draws a selection window reaches: archive indices first..last (the entry kind: the rows
// it holds and the next draw, when the calendar can date it).
struct CursorReach {
  int first = 0;
  int last = -1;  // below first when nothing is reached
};
CursorReach ReachOf(const DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar);

// What a move toward a date found.
enum class DayFound {
  kOnDay,    // the date holds a draw: the cursor is on its first one
  kNearest,  // no draw that day: the cursor is on the nearest (the earlier one on a tie)
  kOutside,  // the date lies before or after every draw the window reaches: nothing moved
};
struct DayMove {
  DayFound found = DayFound::kOutside;
  int index = -1;  // the archive index the cursor is on now; -1 when nothing moved
};

// Moves the cursor to the first draw of `date`, or the nearest draw when that day has none,
// among the draws the window reaches; a date outside them moves nothing.
DayMove MoveDateCursorToDate(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                             const CivilDate& date);

// The same day `months` months before (negative) or after the cursor's draw, the day cut to
// the month's length; the cursor goes to the nearest draw to it, the first or the last draw
// it reaches when that day lies beyond them.
void MoveDateCursorByMonths(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                            int months);

}  // namespace lk

#endif  // LK_CORE_DATE_CURSOR_H_
