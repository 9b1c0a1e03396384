#include "qt/command_actions.h"

#include <array>

#include "ui/cursor_commands.h"
#include "ui/draws_window.h"
#include "ui/lottery_window.h"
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

std::optional<Action> ActionOfChild(int id) {
  if (const DrawsWindow* w = DrawsWindowOfButton(id)) return Action::DrawsButton(w->selector);
  if (const WindowRow* row = WindowOpenedBy(AppState::kMain, id)) {
    return Action::OpenFromMain(row->state);
  }
  switch (id) {
    case kIdExitProgram:
      return Action::ExitProgram();
    case kIdFirstLevelExit:
      return Action::BackToMain();
    case kIdNumberDown:
      return Action::NumberDown();
    case kIdNumberUp:
      return Action::NumberUp();
    case kIdSecondLevelExit:
      return Action::BackToSelection();
    case kIdGenerateRandom:
      return Action::NewRandomNumbers();
    case kIdOpenSecondLevel:
      return Action::OpenFromSelection();
    default:
      return std::nullopt;
  }
}

std::optional<Action> ActionOfMenu(int id) {
  if (const char* name = DialogTemplateOf(id)) return Action::ShowDialog(name);
  if (const DrawsWindow* w = DrawsWindowOfMenu(id)) return Action::ChooseDraws(w->selector);
  if (id >= kCmdNumberFirst && id <= kCmdNumberLast) {
    return Action::ChooseNumber(NumberOfCommand(id));
  }
  switch (id) {
    case kCmdGoToDate:
      return Action::GoToDate();
    case cm_CalendarUpdate:
      return Action::Redraw(ViewRedraw::kCalendar);
    case cm_PatternsUpdate:
      return Action::Redraw(ViewRedraw::kPatterns);
    case cm_SkipTableUpdate:
      return Action::Redraw(ViewRedraw::kSkipTable);
    case cm_EntryUpdate:
      return Action::Redraw(ViewRedraw::kEntry);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Action> ActionOfCommand(CommandKind kind, int id) {
  // The cursor buttons and the "Go Back" / "Go Forward" items share one table of moves.
  if (const CursorCommand* c = FindCursorCommand(id); c != nullptr && c->kind == kind) {
    return Action::MoveCursor(c->step);
  }
  return kind == CommandKind::kChild ? ActionOfChild(id) : ActionOfMenu(id);
}

const char* DialogTemplateOf(int command) {
  for (const DialogOfCommand& d : kDialogs) {
    if (d.command == command) return d.name;
  }
  return nullptr;
}

void DispatchCommand(WindowContext& context, LotteryWindow& window, CommandKind kind, int id) {
  if (kind == CommandKind::kChild) {
    if (const ButtonSpec* button = window.ButtonOf(id)) {
      context.Do(window, button->action);
      return;
    }
  }
  if (const std::optional<Action> action = ActionOfCommand(kind, id)) context.Do(window, *action);
}

}  // namespace lk
