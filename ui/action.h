// What a button, a menu item or a key asks of a program window: a typed action with its small
// payload. The window context runs each by a named method; only the toolkit's side knows the
// numbers the menu resources and `render` give them.
#ifndef LK_UI_ACTION_H_
#define LK_UI_ACTION_H_

#include <string_view>

#include "core/date_cursor.h"
#include "ui/view_redraw.h"
#include "ui/window_table.h"

namespace lk {

enum class ActionKind {
  kNone,               // a button bound to nothing
  kOpenFromMain,       // opens the first-level window `window`
  kExitProgram,        // "Exit Program" of the main window
  kBackToMain,         // a first-level window's Exit
  kOpenFromSelection,  // a selection window's button that opens its second-level window
  kBackToSelection,    // a second-level window's Exit
  kStepNumber,         // the tested number one down (value -1) or up (+1), with wrap-around
  kChooseNumber,       // "Number to Test": value 1..39
  kChooseDraws,        // "Draws to Test": value the draws window's selector
  kDrawsButton,        // a draws window's button under a chart: value its selector
  kNewRandomNumbers,   // "Generate New Random Numbers"
  kMoveCursor,         // a selection window's cursor button or "Go Back" / "Go Forward" item
  kShowDialog,         // a help or About dialog: `dialog` its template
  kGoToDate,           // "Go to Date..."
  kSaveEntry,          // "Save New Data and Exit" of the entry window
  kRedraw,             // the dynamic part of the open view: `redraw`
};

struct Action {
  ActionKind kind = ActionKind::kNone;
  int value = 0;
  AppState window = AppState::kMain;
  CursorStep step{CursorMove::kOneBack};
  ViewRedraw redraw = ViewRedraw::kCalendar;
  std::string_view dialog;

  static constexpr Action Of(ActionKind kind, int value = 0) {
    Action action;
    action.kind = kind;
    action.value = value;
    return action;
  }
  static constexpr Action OpenFromMain(AppState state) {
    Action action = Of(ActionKind::kOpenFromMain);
    action.window = state;
    return action;
  }
  static constexpr Action ExitProgram() { return Of(ActionKind::kExitProgram); }
  static constexpr Action BackToMain() { return Of(ActionKind::kBackToMain); }
  static constexpr Action OpenFromSelection() { return Of(ActionKind::kOpenFromSelection); }
  static constexpr Action BackToSelection() { return Of(ActionKind::kBackToSelection); }
  static constexpr Action NumberDown() { return Of(ActionKind::kStepNumber, -1); }
  static constexpr Action NumberUp() { return Of(ActionKind::kStepNumber, 1); }
  static constexpr Action ChooseNumber(int n) { return Of(ActionKind::kChooseNumber, n); }
  static constexpr Action ChooseDraws(int selector) {
    return Of(ActionKind::kChooseDraws, selector);
  }
  static constexpr Action DrawsButton(int selector) {
    return Of(ActionKind::kDrawsButton, selector);
  }
  static constexpr Action NewRandomNumbers() { return Of(ActionKind::kNewRandomNumbers); }
  static constexpr Action MoveCursor(CursorStep step) {
    Action action = Of(ActionKind::kMoveCursor);
    action.step = step;
    return action;
  }
  static constexpr Action ShowDialog(std::string_view dialog) {
    Action action = Of(ActionKind::kShowDialog);
    action.dialog = dialog;
    return action;
  }
  static constexpr Action GoToDate() { return Of(ActionKind::kGoToDate); }
  static constexpr Action SaveEntry() { return Of(ActionKind::kSaveEntry); }
  static constexpr Action Redraw(ViewRedraw redraw) {
    Action action = Of(ActionKind::kRedraw);
    action.redraw = redraw;
    return action;
  }

  friend constexpr bool operator==(const Action& a, const Action& b) {
    return a.kind == b.kind && a.value == b.value && a.window == b.window &&
           a.step.move == b.step.move && a.step.draws == b.step.draws && a.redraw == b.redraw &&
           a.dialog == b.dialog;
  }
};

}  // namespace lk

#endif  // LK_UI_ACTION_H_
