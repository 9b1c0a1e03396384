#include "ui/command_table.h"

#include <array>

#include "core/date_cursor.h"
#include "core/random_numbers.h"
#include "ui/lottery_window.h"
#include "ui/parameters.h"

namespace lk {

namespace {

inline constexpr int kFirstSecondLevelState = 11;
inline constexpr int kAboutCommand = 12;

constexpr std::array<MainButtonTarget, 10> kMainButtonTargets = {{
    {1, "Frequency Analyzer"},
    {2, "Regression Analyzer"},
    {3, "Conjunction Analyzer"},
    {4, "'OVERDUE' Chart"},
    {5, "Frequency Chart - Select Date"},
    {6, "Patterns"},
    {7, "Enter New or Change Old Data - Select Date"},
    {8, "Archives - Trend Graph Select Date"},
    {9, "Skipping Habit Table"},
    {10, "Random Numbers Generator"},
}};

struct DialogOfCommand {
  int command;
  const char* name;
};

constexpr std::array<DialogOfCommand, 17> kDialogs = {{
    {12, "ABOUT"},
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
    {1131, "DIALOG_5A"},
    {1132, "DIALOG_5B"},
    {1151, "DIALOG_7A"},
    {1152, "DIALOG_7B"},
    {1161, "DIALOG_8A"},
    {1162, "DIALOG_8B"},
}};

// The items a selection window grays while its second-level window is open.
void SetCursorMenuEnabled(LotteryWindow& window, bool enabled) {
  for (int id = 301; id <= 304; ++id) window.SetMenuItemEnabled(id, enabled);
  for (int id = 401; id <= 404; ++id) window.SetMenuItemEnabled(id, enabled);
}

void OpenFirstLevel(WindowContext& context, LotteryWindow& window, int id) {
  if (context.State().AppState != 0) return;
  const MainButtonTarget* target = MainButtonTargetOf(id);
  if (target == nullptr) return;
  window.GrayMainMenu();
  context.OpenWindow(target->app_state, &window, target->title);
}

void ExitProgram(WindowContext& context, LotteryWindow& /*window*/, int /*id*/) {
  if (context.State().AppState != 0) return;
  if (LotteryWindow* main = context.MainWindow()) context.CloseWindow(*main);
}

void FirstLevelExit(WindowContext& context, LotteryWindow& window, int /*id*/) {
  if (context.State().AppState >= kFirstSecondLevelState) return;
  LotteryWindow* parent = window.Parent();
  if (parent == nullptr) return;  // the main window has no Exit of this kind
  parent->SetMenuItemEnabled(kAboutCommand, true);
  for (int id = 109; id <= 118; ++id) parent->SetMenuItemEnabled(id, true);
  context.State().AppState = 0;
  window.Close();
}

void OpenSecondLevel(WindowContext& context, LotteryWindow& window, int /*id*/) {
  switch (context.State().AppState) {
    case 5:
      window.SetMenuItemEnabled(1131, false);
      SetCursorMenuEnabled(window, false);
      context.OpenWindow(11, &window, "Frequency Chart");
      break;
    case 7:
      window.SetMenuItemEnabled(1151, false);
      context.OpenWindow(13, &window, "Enter New Data");
      break;
    case 8:
      window.SetMenuItemEnabled(1161, false);
      SetCursorMenuEnabled(window, false);
      context.OpenWindow(12, &window, "Trend Graph");
      break;
    default:
      break;
  }
}

void SecondLevelExit(WindowContext& context, LotteryWindow& window, int /*id*/) {
  int& state = context.State().AppState;
  LotteryWindow* parent = window.Parent();
  // Only a second-level window may go back to its selection window; anywhere else the
  // state would no longer say which window is open.
  if (state < kFirstSecondLevelState || parent == nullptr) return;
  SetCursorMenuEnabled(*parent, true);
  switch (state) {
    case 11:
      state = 5;
      parent->SetMenuItemEnabled(1131, true);
      break;
    case 12:
      state = 8;
      parent->SetMenuItemEnabled(1161, true);
      break;
    case 13:
      state = 7;
      parent->SetMenuItemEnabled(1151, true);
      break;
    default:
      return;
  }
  window.Close();
}

void NewRandomNumbers(WindowContext& context, LotteryWindow& window, int /*id*/) {
  window.InvalidateView();
  DrawRandomSet(context.State().RandomNumbers, TimeOfDaySeed());
}

void MoveCursor(WindowContext& context, LotteryWindow& /*window*/, int id) {
  ProgramState& state = context.State();
  if (state.AppState >= kFirstSecondLevelState) return;
  MoveDateCursor(state.cursor, state.AppState == 7 ? CursorKind::kEntry : CursorKind::kArchive, id);
  context.SendToMainWindow(cm_CalendarUpdate);
}

void OpenDialog(WindowContext& context, LotteryWindow& window, int id) {
  if (const char* name = DialogTemplateOf(id)) context.System().RunDialog(window, name);
}

void RunInternalRedraw(WindowContext& /*context*/, LotteryWindow& window, int id) {
  window.InternalRedraw(id);
}

constexpr CommandKind kChild = CommandKind::kChild;
constexpr CommandKind kCommand = CommandKind::kCommand;

constexpr std::array<CommandEntry, 22> kTable = {{
    {kChild, 717, 721, OnDrawsButton},
    {kChild, 1000, 1009, OpenFirstLevel},
    {kChild, 1010, 1010, ExitProgram},
    {kChild, kIdFirstLevelExit, kIdFirstLevelExit, FirstLevelExit},
    {kChild, kIdNumberDown, kIdNumberUp, OnStepTestedNumber},
    {kChild, kIdSecondLevelExit, kIdSecondLevelExit, SecondLevelExit},
    {kChild, kIdGenerateRandom, kIdGenerateRandom, NewRandomNumbers},
    {kChild, kIdOpenSecondLevel, kIdOpenSecondLevel, OpenSecondLevel},
    {kChild, kDrawBack, kLastEntered, MoveCursor},
    {kCommand, kAboutCommand, kAboutCommand, OpenDialog},
    {kCommand, 101, 106, OnChooseDrawsToTest},
    {kCommand, 109, 118, OpenDialog},
    {kCommand, 1131, 1132, OpenDialog},
    {kCommand, 1151, 1152, OpenDialog},
    {kCommand, 1161, 1162, OpenDialog},
    {kCommand, 301, 304, MoveCursor},
    {kCommand, 401, 404, MoveCursor},
    {kCommand, 601, 639, OnChooseTestedNumber},
    {kCommand, cm_CalendarUpdate, cm_CalendarUpdate, RunInternalRedraw},
    {kCommand, cm_PatternsUpdate, cm_PatternsUpdate, RunInternalRedraw},
    {kCommand, cm_SkipTableUpdate, cm_SkipTableUpdate, RunInternalRedraw},
    {kCommand, cm_EntryUpdate, cm_EntryUpdate, RunInternalRedraw},
}};

}  // namespace

std::span<const CommandEntry> SharedCommandTable() { return kTable; }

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

const MainButtonTarget* MainButtonTargetOf(int id) {
  if (id < 1000 || id > 1009) return nullptr;
  return &kMainButtonTargets[static_cast<std::size_t>(id - 1000)];
}

}  // namespace lk
