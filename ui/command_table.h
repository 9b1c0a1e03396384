// The one command table every program window shares: child ids and command ids, with ranges,
// mapped to the handlers of the window family.
#ifndef LK_UI_COMMAND_TABLE_H_
#define LK_UI_COMMAND_TABLE_H_

#include "ui/command_entry.h"

namespace lk {

// The entry holding (kind, id), or null when no entry does: the CommandLookup every program's
// window context is given.
const CommandEntry* FindSharedCommand(CommandKind kind, int id);

// The help dialog template a command opens ("DIALOG_1", "DIALOG_5A", "ABOUT"), or null.
const char* DialogTemplateOf(int command);

}  // namespace lk

#endif  // LK_UI_COMMAND_TABLE_H_
