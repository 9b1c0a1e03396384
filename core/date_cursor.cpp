/*
 * Moves a cursor over a history of draws by fixed steps, to a given day, or by whole months. An
 * Open function sets the counts first, since the moves clamp against them. The archive kind moves
 * SelectedDraw alone, while the entry kind moves a ring row and keeps SelectedDraw in step with
 * it. Moves to the nearest date ask ReachOf for the allowed indices, search the calendar within
 * them and then place the cursor; the search needs days that never fall as the index rises.
 */
#include "core/date_cursor.h"

#include <algorithm>

#include "core/game.h"

namespace lk {

DateCursor OpenChartCursor(int total_draws) {
  DateCursor c;
  c.DrawLimit = total_draws;
  c.SelectedDraw = c.DrawLimit - 1;
  return c;
}

DateCursor OpenGraphCursor(int total_draws) {
  DateCursor c;
  c.DrawLimit = total_draws;
  c.SelectedDraw = 0;
  return c;
}

DateCursor OpenEntryCursor(int total_draws) {
  DateCursor c;
  c.TotalDraws = total_draws;
  // The last ring row is the newest entered draw: total - 209 + 208 = total - 1.
  c.RingCursor = kRingSlots;
  c.SelectedDraw = total_draws - 1;
  return c;
}

namespace {

// The entry cursor's rows: the ring's 1..kRingSlots, then the next draw.
constexpr int kNextDrawRow = kRingSlots + 1;

void MoveArchive(DateCursor& c, CursorStep step) {
  int& s = c.SelectedDraw;
  const int last = c.DrawLimit - 1;
  auto back = [&s](int n) { s = s >= n ? s - n : 0; };
  // Compares before adding, so a long step stops at the last draw: with a limit of 100, 8 ahead
  // from 91 or from 92 both give 99.
  auto ahead = [&s, &c, last](int n) { s = s < c.DrawLimit - n ? s + n : last; };
  switch (step.move) {
    case CursorMove::kOneBack:
      if (s > 0) --s;
      return;
    case CursorMove::kOneAhead:
      if (s < last) ++s;
      return;
    case CursorMove::kEightBack:
      back(8);
      return;
    case CursorMove::kEightAhead:
      ahead(8);
      return;
    case CursorMove::kFirst:
      s = 0;
      return;
    case CursorMove::kLast:
      s = last;
      return;
    case CursorMove::kBack:
      back(step.draws);
      return;
    case CursorMove::kAhead:
      ahead(step.draws);
      return;
  }
}

void MoveEntry(DateCursor& c, CursorStep step) {
  int& r = c.RingCursor;
  switch (step.move) {
    case CursorMove::kOneBack:
      if (r > 1) --r;
      break;
    case CursorMove::kOneAhead:
      if (r < kNextDrawRow) ++r;
      break;
    case CursorMove::kEightBack:
      r = r > 8 ? r - 8 : 1;
      break;
    case CursorMove::kEightAhead:
      // Rows 202 and up would pass the next-draw row, so they stop on it; row 201 reaches 209
      // exactly.
      r = r < kNextDrawRow - 7 ? r + 8 : kNextDrawRow;
      break;
    case CursorMove::kLast:
      r = kRingSlots;
      break;
    case CursorMove::kFirst:
    case CursorMove::kBack:
    case CursorMove::kAhead:
      // Returns instead of breaking, so that SelectedDraw is not recomputed for a move this kind
      // lacks.
      return;
  }
  // Every rule keeps SelectedDraw tied to RingCursor through the window's copy of the count.
  c.SelectedDraw = c.TotalDraws - kNextDrawRow + r;
}

}  // namespace

void MoveDateCursor(DateCursor& cursor, CursorKind kind, CursorStep step) {
  if (kind == CursorKind::kArchive) {
    MoveArchive(cursor, step);
  } else {
    MoveEntry(cursor, step);
  }
}

bool MoveDateCursorToDay(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                         const CivilDate& date) {
  const DrawOnDate found = calendar.Find(date);
  if (kind == CursorKind::kArchive) {
    // The calendar's count and the window's can differ, so a draw the calendar finds may still lie
    // past this cursor's limit.
    if (found.index < 0 || found.index >= cursor.DrawLimit) return false;
    cursor.SelectedDraw = found.index;
    return true;
  }
  // The entry rows reach the last 208 draws of the count the window copied, and the next one.
  const int first_row_draw = cursor.TotalDraws - kRingSlots;
  int index = -1;
  if (found.index >= 0) {
    // A day may begin before the oldest row. With 500 draws the rows start at index 292, so a day
    // holding 290..293 is entered at 292, row 1.
    const int first = std::max(found.index, first_row_draw);
    if (first < found.index + found.count && first < cursor.TotalDraws) index = first;
  }
  // Tried only when no entered draw matched, so a day that holds both an entered draw and the next
  // one resolves to the entered draw.
  if (index < 0 && calendar.Count() == cursor.TotalDraws &&
      calendar.Day(cursor.TotalDraws) == date) {
    index = cursor.TotalDraws;
  }
  if (index < 0) return false;
  cursor.RingCursor = index - cursor.TotalDraws + kNewDrawRow;
  cursor.SelectedDraw = index;
  return true;
}

CursorReach ReachOf(const DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar) {
  if (kind == CursorKind::kArchive) {
    // An empty history gives last = -1, below first, which callers test before they ask for a day.
    return {0, std::min(cursor.DrawLimit, calendar.Count()) - 1};
  }
  CursorReach reach{std::max(0, cursor.TotalDraws - kRingSlots), cursor.TotalDraws};
  // The next draw has a date only while the history is the one the window counted.
  if (calendar.Count() != cursor.TotalDraws)
    reach.last = std::min(reach.last, calendar.Count() - 1);
  return reach;
}

namespace {

// Puts the cursor on archive index `index`, which the window reaches.
void PlaceCursor(DateCursor& cursor, CursorKind kind, int index) {
  cursor.SelectedDraw = index;
  if (kind == CursorKind::kEntry) cursor.RingCursor = index - cursor.TotalDraws + kNewDrawRow;
}

// The first index of `reach` whose day is not before `date`; reach.last + 1 when none is.
int FirstOnOrAfter(const DrawCalendar& calendar, const CursorReach& reach, const CivilDate& date) {
  // Binary search over the half-open range lo..hi. Equal days move hi down, so the result is the
  // first draw of a day that holds several.
  int lo = reach.first;
  int hi = reach.last + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (calendar.Day(mid) < date) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The nearest draw to `date` within `reach`, which must hold it between its ends.
int NearestIndex(const DrawCalendar& calendar, const CursorReach& reach, const CivilDate& date) {
  const int after = FirstOnOrAfter(calendar, reach, date);
  if (after > reach.last) return reach.last;
  if (after == reach.first || calendar.Day(after) == date) return after;
  const int target = DayNumber(date);
  const int later = DayNumber(calendar.Day(after)) - target;
  const int earlier = target - DayNumber(calendar.Day(after - 1));
  // Strictly nearer is required, so a tie goes to the earlier day: for the 10th, between draws on
  // the 8th and the 12th, the 8th wins.
  if (later < earlier) return after;
  // The earlier day's first draw, as for a day that holds the draw.
  return FirstOnOrAfter(calendar, reach, calendar.Day(after - 1));
}

}  // namespace

DayMove MoveDateCursorToDate(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                             const CivilDate& date) {
  const CursorReach reach = ReachOf(cursor, kind, calendar);
  // The empty reach must be ruled out first, because the other two tests read the days at its
  // ends.
  if (reach.last < reach.first || date < calendar.Day(reach.first) ||
      date > calendar.Day(reach.last)) {
    return {};
  }
  const int index = NearestIndex(calendar, reach, date);
  PlaceCursor(cursor, kind, index);
  return {calendar.Day(index) == date ? DayFound::kOnDay : DayFound::kNearest, index};
}

void MoveDateCursorByMonths(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                            int months) {
  const CursorReach reach = ReachOf(cursor, kind, calendar);
  if (reach.last < reach.first) return;
  // The cursor may stand outside the reach when the calendar's count differs from the window's, so
  // the start is brought inside it.
  const int from = std::clamp(cursor.SelectedDraw, reach.first, reach.last);
  const CivilDate day = calendar.Day(from);
  // Counts months from 0 so that division carries the year. One month back from 2024-03-31 is
  // 24289, which is year 2024 and month 2, and the day is then cut to 29.
  const int serial = day.year * 12 + (day.month - 1) + months;
  CivilDate target{serial / 12, serial % 12 + 1, 1};
  target.day = std::min(day.day, DaysInMonth(target.year, target.month));
  int index = 0;
  // Unlike MoveDateCursorToDate, which refuses a date outside the reach, a month step stops at the
  // nearer end.
  if (target < calendar.Day(reach.first)) {
    index = reach.first;
  } else if (target > calendar.Day(reach.last)) {
    index = reach.last;
  } else {
    index = NearestIndex(calendar, reach, target);
  }
  PlaceCursor(cursor, kind, index);
}

}  // namespace lk
