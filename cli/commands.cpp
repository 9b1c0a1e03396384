#include "cli/commands.h"

#include <array>

namespace lk::cli {

std::span<const Subcommand> Subcommands() {
  // A new subcommand is one row here and its entry in commands.h.
  static constexpr std::array kCommands = {
      Subcommand{"export", "write the history as CSV", Export},
      Subcommand{"import", "replace the history with the draws of a CSV file", Import},
      Subcommand{"append", "add the draws of a CSV file after the last stored draw", Append},
      Subcommand{"restore", "list the backups of the history, or put one back", Restore},
      Subcommand{"check", "check a history file and describe it", Check},
      Subcommand{"stats", "count each number and test the draws for fairness", Stats},
      Subcommand{"fairness", "the fairness report: five tests, the verdict first", Fairness},
      Subcommand{"render", "paint one window of the analyzer to a PNG", Render, true},
      Subcommand{"tickets", "match tickets against the history, beside chance", Tickets},
      Subcommand{"backtest", "test whether a pick rule beats chance on the history", Backtest},
      Subcommand{"wheel", "make or check a wheel of tickets that keeps a promise", Wheel},
      Subcommand{"report", "write the whole history with every window as a PDF", Report, true},
  };
  return kCommands;
}

}  // namespace lk::cli
