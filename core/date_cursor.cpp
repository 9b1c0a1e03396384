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
  c.RingCursor = kRingSlots;
  c.SelectedDraw = total_draws - 1;
  return c;
}

namespace {

// The entry cursor's rows: the ring's 1..kRingSlots, then the next draw.
constexpr int kNextDrawRow = kRingSlots + 1;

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
      if (r < kNextDrawRow) ++r;
      break;
    case kEightBack:
      r = r > 8 ? r - 8 : 1;
      break;
    case kEightAhead:
      r = r < kNextDrawRow - 7 ? r + 8 : kNextDrawRow;
      break;
    case kLastEntered:
      r = kRingSlots;
      break;
    default:
      return;
  }
  // Every rule keeps SelectedDraw tied to RingCursor through the window's copy of the count.
  c.SelectedDraw = c.TotalDraws - kNextDrawRow + r;
}

}  // namespace

void MoveDateCursor(DateCursor& cursor, CursorKind kind, int command) {
  if (kind == CursorKind::kArchive) {
    MoveArchive(cursor, command);
  } else {
    MoveEntry(cursor, command);
  }
}

}  // namespace lk
