// The buttons and menu items of the selection windows that move the date cursor, and the
// move each one makes.
#ifndef LK_UI_CURSOR_COMMANDS_H_
#define LK_UI_CURSOR_COMMANDS_H_

#include <span>

#include "core/date_cursor.h"
#include "ui/command_ids.h"

namespace lk {

struct CursorCommand {
  CommandKind kind;
  int id;
  CursorStep step;
};

// How many draws a step goes; 0 for the moves to the first or the last draw.
int StepLength(const CursorStep& step);

// Every cursor command: the six buttons, then "Go Back" and "Go Forward" by 100 .. 1000.
std::span<const CursorCommand> CursorCommands();
// The cursor command of button or menu item `id`, or null.
const CursorCommand* FindCursorCommand(int id);
// Moves `cursor` as command `id` asks; any other id leaves it alone.
void MoveCursorByCommand(DateCursor& cursor, CursorKind kind, int id);

}  // namespace lk

#endif  // LK_UI_CURSOR_COMMANDS_H_
