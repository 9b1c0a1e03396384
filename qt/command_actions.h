// The numbers the menu resources, the window table and `render` give the buttons and menu
// items, turned into the typed actions the windows run: the one place that reads them.
#ifndef LK_QT_COMMAND_ACTIONS_H_
#define LK_QT_COMMAND_ACTIONS_H_

#include <optional>

#include "ui/action.h"
#include "ui/command_ids.h"

namespace lk {

// The internal redraw commands `render` may name, sent to the main window and run on the open
// window.
inline constexpr int cm_CalendarUpdate = 11115;
inline constexpr int cm_PatternsUpdate = 11116;
inline constexpr int cm_SkipTableUpdate = 11117;
inline constexpr int cm_EntryUpdate = 11118;

class LotteryWindow;
class WindowContext;

// The action of button `id` (kChild) or of menu or internal command `id` (kCommand) as every
// window but the one that binds a button of its own to it takes it; none for an unknown id.
std::optional<Action> ActionOfCommand(CommandKind kind, int id);

// The help dialog template a menu command opens ("DIALOG_1", "DIALOG_5A", "ABOUT"), or null.
const char* DialogTemplateOf(int command);

// Runs child or command `id` on `window`: a button of the window with that id runs the action
// it is bound to (the entry window's Save holds child 1000), anything else its action above.
void DispatchCommand(WindowContext& context, LotteryWindow& window, CommandKind kind, int id);

}  // namespace lk

#endif  // LK_QT_COMMAND_ACTIONS_H_
