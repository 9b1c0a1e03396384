// The subcommands of lottery-history: each one's entry, and the one table that names them, in
// the order its help lists them.
#ifndef LK_CLI_COMMANDS_H_
#define LK_CLI_COMMANDS_H_

#include <QStringList>
#include <span>

#include "cli/command_support.h"

namespace lk::cli {

// One subcommand: `args` holds its arguments after "lottery-history NAME" (args[0] is that
// text); the result is the exit status. Its summary, synopsis and options are its row of
// CommandTexts().
struct Subcommand {
  const char* name;
  int (*run)(const Io& io, const QStringList& args);
  bool needs_gui = false;  // it paints windows, and needs a GUI application
};

// Every subcommand, in the order of the help.
std::span<const Subcommand> Subcommands();

int Export(const Io& io, const QStringList& args);
int Import(const Io& io, const QStringList& args);
int Append(const Io& io, const QStringList& args);
int Check(const Io& io, const QStringList& args);
int Stats(const Io& io, const QStringList& args);
int Fairness(const Io& io, const QStringList& args);
int Render(const Io& io, const QStringList& args);
int Tickets(const Io& io, const QStringList& args);
int Backtest(const Io& io, const QStringList& args);
int Wheel(const Io& io, const QStringList& args);
int Report(const Io& io, const QStringList& args);
int Restore(const Io& io, const QStringList& args);

}  // namespace lk::cli

#endif  // LK_CLI_COMMANDS_H_
