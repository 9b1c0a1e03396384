#include "core/date_cursor.h"

#include <algorithm>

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
  c.RingCursor = 208;
  c.SelectedDraw = total_draws - 1;
  return c;
}

namespace {

int StepOf(int command) {
  switch (command % 100) {
    case 1:
      return 100;
    case 2:
      return 200;
    case 3:
      return 500;
    case 4:
      return 1000;
  }
  return 0;
}

void MoveArchive(DateCursor& c, int command) {
  int& s = c.SelectedDraw;
  const int last = c.DrawLimit - 1;
  switch (command) {
    case kDrawBack:
      if (s > 0) --s;
      return;
    case kDrawAhead:
      if (s < last) ++s;
      return;
    case kEightBack:
      s = s > 7 ? s - 8 : 0;
      return;
    case kEightAhead:
      s = s < c.DrawLimit - 8 ? s + 8 : last;
      return;
    case kFirstEntered:
      s = 0;
      return;
    case kLastEntered:
      s = last;
      return;
  }
  if (command >= 301 && command <= 304) {
    const int n = StepOf(command);
    s = s >= n ? s - n : 0;
  } else if (command >= 401 && command <= 404) {
    const int n = StepOf(command);
    s = s < c.DrawLimit - n ? s + n : last;
  }
}

void MoveEntry(DateCursor& c, int command) {
  int& r = c.RingCursor;
  switch (command) {
    case kDrawBack:
      if (r > 1) --r;
      break;
    case kDrawAhead:
      if (r < 209) ++r;
      break;
    case kEightBack:
      r = r > 8 ? r - 8 : 1;
      break;
    case kEightAhead:
      r = r < 202 ? r + 8 : 209;
      break;
    case kLastEntered:
      r = 208;
      break;
    default:
      return;
  }
  // Every rule keeps SelectedDraw tied to RingCursor through the window's copy of the count.
  c.SelectedDraw = c.TotalDraws - 209 + r;
}

}  // namespace

void MoveDateCursor(DateCursor& cursor, CursorKind kind, int command) {
  if (kind == CursorKind::kArchive) {
    MoveArchive(cursor, command);
  } else {
    MoveEntry(cursor, command);
  }
}

bool MoveDateCursorToDay(DateCursor& cursor, CursorKind kind, const DrawCalendar& calendar,
                         const CivilDate& date) {
  const DrawOnDate found = calendar.Find(date);
  if (kind == CursorKind::kArchive) {
    if (found.index < 0 || found.index >= cursor.DrawLimit) return false;
    cursor.SelectedDraw = found.index;
    return true;
  }
  // The entry rows reach the last 208 draws of the count the window copied, and the next one.
  const int first_row_draw = cursor.TotalDraws - kRingSlots;
  int index = -1;
  if (found.index >= 0) {
    const int first = std::max(found.index, first_row_draw);
    if (first < found.index + found.count && first < cursor.TotalDraws) index = first;
  }
  if (index < 0 && calendar.Count() == cursor.TotalDraws &&
      calendar.Day(cursor.TotalDraws) == date) {
    index = cursor.TotalDraws;
  }
  if (index < 0) return false;
  cursor.RingCursor = index - cursor.TotalDraws + kNewDrawRow;
  cursor.SelectedDraw = index;
  return true;
}

}  // namespace lk
