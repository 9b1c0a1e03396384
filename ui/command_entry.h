// An entry of the command table the program windows share: which ids it holds and the handler
// that runs for them.
#ifndef LK_UI_COMMAND_ENTRY_H_
#define LK_UI_COMMAND_ENTRY_H_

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

// Finds the entry holding (kind, id), or null when no entry does.
using CommandLookup = const CommandEntry* (*)(CommandKind kind, int id);

}  // namespace lk

#endif  // LK_UI_COMMAND_ENTRY_H_
