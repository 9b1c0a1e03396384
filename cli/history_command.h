// The lottery-history command: its subcommands, run against streams and paths the caller
// gives. Their synopses, options and help texts stand in cli/option_table.h.
#ifndef LK_CLI_HISTORY_COMMAND_H_
#define LK_CLI_HISTORY_COMMAND_H_

#include <QString>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace lk {

// Exit statuses, as a Unix tool's.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadData = 1;  // bad data, a refusal, a failed read or write
inline constexpr int kExitUsage = 2;    // bad options or arguments

// Where the command reads and writes besides the files it is named.
struct CommandIo {
  std::istream* in = nullptr;   // the CSV "-"
  std::ostream* out = nullptr;  // results, and texts whose -o is absent or "-"
  std::ostream* err = nullptr;  // faults and notes
  QString data_dir;             // the user's data folder; empty when none is known
};

// Runs `args` (args[0] the program name) and returns the exit status. Writing commands take
// the lock beside the history file they write for their whole run. Rendering needs a QApplication.
int RunHistoryCommand(const std::vector<std::string>& args, const CommandIo& io);

// True when `args` asks for a subcommand that paints windows (render), which needs a GUI
// application.
bool WantsGui(const std::vector<std::string>& args);

}  // namespace lk

#endif  // LK_CLI_HISTORY_COMMAND_H_
