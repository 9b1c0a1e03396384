#include "ui/command_table.h"

#include <array>

#include "core/random_numbers.h"
#include "ui/cursor_commands.h"
#include "ui/lottery_window.h"
#include "ui/parameters.h"
#include "ui/window_table.h"

namespace lk {

namespace {

struct DialogOfCommand {
  int command;
  const char* name;
};

constexpr std::array<DialogOfCommand, 17> kDialogs = {{
    {kCmdAbout, "ABOUT"},
    {109, "DIALOG_1"},
    {110, "DIALOG_2"},
    {111, "DIALOG_3"},
    {112, "DIALOG_4"},
    {113, "DIALOG_5"},
    {114, "DIALOG_6"},
    {115, "DIALOG_7"},
    {116, "DIALOG_8"},
    {117, "DIALOG_9"},
    {118, "DIALOG_0"},
    {kCmdChartSelectHelp, "DIALOG_5A"},
    {kCmdFrequencyChartHelp, "DIALOG_5B"},
    {kCmdEntrySelectHelp, "DIALOG_7A"},
    {kCmdEntryHelp, "DIALOG_7B"},
    {kCmdGraphSelectHelp, "DIALOG_8A"},
    {kCmdTrendGraphHelp, "DIALOG_8B"},
}};

void OpenFirstLevel(WindowContext& context, LotteryWindow& window, int id) {
  context.OpenFromMain(window, id);
}

void ExitProgram(WindowContext& context, LotteryWindow& /*window*/, int /*id*/) {
  if (context.State().AppState != AppState::kMain) return;
  if (LotteryWindow* main = context.MainWindow()) context.CloseWindow(*main);
}

void FirstLevelExit(WindowContext& context, LotteryWindow& window, int /*id*/) {
  context.BackToMain(window);
}

void OpenSecondLevel(WindowContext& context, LotteryWindow& window, int id) {
  context.OpenFromSelection(window, id);
}

void SecondLevelExit(WindowContext& context, LotteryWindow& window, int /*id*/) {
  context.BackToSelection(window);
}

void NewRandomNumbers(WindowContext& context, LotteryWindow& window, int /*id*/) {
  window.InvalidateView();
  DrawRandomSet(context.State().RandomNumbers, TimeOfDaySeed());
  SortRandomNumbers(context.State().RandomNumbers);
}

void MoveCursor(WindowContext& context, LotteryWindow& /*window*/, int id) {
  ProgramState& state = context.State();
  if (IsSecondLevel(state.AppState)) return;
  const CursorKind kind =
      state.AppState == AppState::kEntrySelect ? CursorKind::kEntry : CursorKind::kArchive;
  MoveCursorByCommand(state.cursor, kind, id);
  context.SendToTopmost(cm_CalendarUpdate);
}

void OpenDialog(WindowContext& context, LotteryWindow& window, int id) {
  if (const char* name = DialogTemplateOf(id)) context.System().RunDialog(window, name);
}

void GoToDateCommand(WindowContext& context, LotteryWindow& window, int /*id*/) {
  GoToDate(context, window);
}

void RunInternalRedraw(WindowContext& /*context*/, LotteryWindow& window, int id) {
  window.InternalRedraw(id);
}

constexpr CommandKind kChild = CommandKind::kChild;
constexpr CommandKind kCommand = CommandKind::kCommand;

constexpr std::array<CommandEntry, 23> kTable = {{
    {kChild, kIdDrawsWindowFirst, kIdDrawsWindowLast, OnDrawsButton},
    {kChild, kIdFrequencyAnalyses, kIdRandomGenerator, OpenFirstLevel},
    {kChild, kIdExitProgram, kIdExitProgram, ExitProgram},
    {kChild, kIdFirstLevelExit, kIdFirstLevelExit, FirstLevelExit},
    {kChild, kIdNumberDown, kIdNumberUp, OnStepTestedNumber},
    {kChild, kIdSecondLevelExit, kIdSecondLevelExit, SecondLevelExit},
    {kChild, kIdGenerateRandom, kIdGenerateRandom, NewRandomNumbers},
    {kChild, kIdOpenSecondLevel, kIdOpenSecondLevel, OpenSecondLevel},
    {kChild, kIdDrawBack, kIdLastEntered, MoveCursor},
    {kCommand, kCmdAbout, kCmdAbout, OpenDialog},
    {kCommand, kCmdDrawsToTestFirst, kCmdDrawsToTestLast, OnChooseDrawsToTest},
    {kCommand, kCmdHelpFirst, kCmdHelpLast, OpenDialog},
    {kCommand, kCmdGoToDate, kCmdGoToDate, GoToDateCommand},
    {kCommand, kCmdChartSelectHelp, kCmdFrequencyChartHelp, OpenDialog},
    {kCommand, kCmdEntrySelectHelp, kCmdEntryHelp, OpenDialog},
    {kCommand, kCmdGraphSelectHelp, kCmdTrendGraphHelp, OpenDialog},
    {kCommand, kCmdGoBackFirst, kCmdGoBackLast, MoveCursor},
    {kCommand, kCmdGoForwardFirst, kCmdGoForwardLast, MoveCursor},
    {kCommand, kCmdNumberFirst, kCmdNumberLast, OnChooseTestedNumber},
    {kCommand, cm_CalendarUpdate, cm_CalendarUpdate, RunInternalRedraw},
    {kCommand, cm_PatternsUpdate, cm_PatternsUpdate, RunInternalRedraw},
    {kCommand, cm_SkipTableUpdate, cm_SkipTableUpdate, RunInternalRedraw},
    {kCommand, cm_EntryUpdate, cm_EntryUpdate, RunInternalRedraw},
}};

}  // namespace

const CommandEntry* FindSharedCommand(CommandKind kind, int id) {
  for (const CommandEntry& entry : kTable) {
    if (entry.kind == kind && id >= entry.first && id <= entry.last) return &entry;
  }
  return nullptr;
}

const char* DialogTemplateOf(int command) {
  for (const DialogOfCommand& d : kDialogs) {
    if (d.command == command) return d.name;
  }
  return nullptr;
}

}  // namespace lk
