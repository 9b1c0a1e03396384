// The program-wide variables every window reads and the handlers change.
#ifndef LK_UI_PROGRAM_STATE_H_
#define LK_UI_PROGRAM_STATE_H_

#include "core/date_cursor.h"
#include "core/draw_store.h"
#include "core/random_numbers.h"
#include "ui/window_table.h"

namespace lk {

struct ProgramState {
  explicit ProgramState(DrawStore s) : store(std::move(s)), RecentDraws(store.BuildRecentDraws()) {}

  DrawStore store;
  RecentDrawTable RecentDraws;

  lk::AppState AppState = lk::AppState::kMain;  // which program window is open
  int TestedNumber = 1;                         // 1..39
  int DrawsToTest = 0;  // a DrawsWindow selector, 1..6, set by each window that uses it

  DateCursor cursor;  // SelectedDraw, DrawLimit, RingCursor and the entry window's count

  Ticket RandomNumbers{};  // positions 0..4, distinct 1..39
};

}  // namespace lk

#endif  // LK_UI_PROGRAM_STATE_H_
