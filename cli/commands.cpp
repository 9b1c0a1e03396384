#include "cli/commands.h"

#include <array>

namespace lk::cli {

std::span<const Subcommand> Subcommands() {
  // A new subcommand is one row here, its entry in commands.h and its texts in option_table.cpp.
  static constexpr std::array kCommands = {
      Subcommand{"export", Export},     Subcommand{"import", Import},
      Subcommand{"append", Append},     Subcommand{"restore", Restore},
      Subcommand{"check", Check},       Subcommand{"stats", Stats},
      Subcommand{"fairness", Fairness}, Subcommand{"render", Render, true},
      Subcommand{"tickets", Tickets},   Subcommand{"backtest", Backtest},
      Subcommand{"wheel", Wheel},       Subcommand{"report", Report, true},
  };
  return kCommands;
}

}  // namespace lk::cli
