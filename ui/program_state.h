// What the program holds while it runs: the shared model the windows read, and which program
// window is open.
#ifndef LK_UI_PROGRAM_STATE_H_
#define LK_UI_PROGRAM_STATE_H_

#include <utility>

#include "core/draw_store.h"
#include "ui/shared_model.h"
#include "ui/window_table.h"

namespace lk {

struct ProgramState : SharedModel {
  explicit ProgramState(DrawStore s) : SharedModel(std::move(s)) {}

  SharedModel& Model() { return *this; }
  const SharedModel& Model() const { return *this; }

  lk::AppState AppState = lk::AppState::kMain;  // which program window is open
};

}  // namespace lk

#endif  // LK_UI_PROGRAM_STATE_H_
