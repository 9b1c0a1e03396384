// The one command table every program window shares: child ids and command ids, with ranges,
// mapped to the handlers of the window family.
#ifndef LK_UI_COMMAND_TABLE_H_
#define LK_UI_COMMAND_TABLE_H_

#include "ui/command_ids.h"

namespace lk {

class LotteryWindow;
class WindowContext;

// Runs on the window the command was routed to; `id` is the id that matched.
using CommandHandler = void (*)(WindowContext& context, LotteryWindow& window, int id);

struct CommandEntry {
  CommandKind kind;
  int first;  // id range, both ends included
  int last;
  CommandHandler handler;
};

// The entry holding (kind, id), or null when no entry does.
const CommandEntry* FindSharedCommand(CommandKind kind, int id);

// The help dialog template a command opens ("DIALOG_1", "DIALOG_5A", "ABOUT"), or null.
const char* DialogTemplateOf(int command);

}  // namespace lk

#endif  // LK_UI_COMMAND_TABLE_H_
