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

}  // namespace lk

#endif  // LK_CORE_DATE_CURSOR_H_
