// The row of buttons under the views that step the tested number: one down, one up, and Exit.
#ifndef LK_VIEWS_NUMBER_BUTTONS_H_
#define LK_VIEWS_NUMBER_BUTTONS_H_

#include <vector>

#include "ui/command_ids.h"
#include "ui/lottery_window.h"

namespace lk {

// "Number DN" (or `down_text`), "Number UP" and "Exit" with `exit_id`, left to right; Exit
// goes back to the main window from a first-level window, else to the selection window.
inline std::vector<ButtonSpec> NumberStepButtons(const char* down_text, int exit_id) {
  constexpr int kTop = 395;
  constexpr int kHeight = 40;
  const Action exit =
      exit_id == kIdSecondLevelExit ? Action::BackToSelection() : Action::BackToMain();
  return {{kIdNumberDown, down_text, 7, kTop, 208, kHeight, Action::NumberDown()},
          {kIdNumberUp, "Number UP", 215, kTop, 208, kHeight, Action::NumberUp()},
          {exit_id, "Exit", 423, kTop, 209, kHeight, exit}};
}

}  // namespace lk

#endif  // LK_VIEWS_NUMBER_BUTTONS_H_
