// The one reading of the buttons' and menu items' numbers: every button a window shows is bound
// to the action its number stands for, and every item of every menu reaches an action or the
// host's own handling.
#include "qt/command_actions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qt/menu_resources.h"
#include "ui/window_table.h"
#include "window_harness.h"

namespace lk {
namespace {

class BoundButtons : public WindowHarness {
 protected:
  // Opens the window of `state` the way a user does; false when it did not open.
  bool Open(AppState state) {
    const WindowRow& row = WindowOf(state);
    if (state == AppState::kMain) return true;
    const bool second_level = IsSecondLevel(state);
    const WindowRow& first = second_level ? WindowOf(row.opened_from) : row;
    if (!OpenFromMain(first.opener)) return false;
    if (second_level && !ClickButton(row.opener)) return false;
    ProcessPaints();
    return State().AppState == state;
  }
};

// Any button but the entry window's Save runs what its number names everywhere else, so the
// numbers that `render` and the tests click by keep meaning what the windows do.
TEST_F(BoundButtons, EveryWindowsButtonsRunTheActionTheirNumberNames) {
  for (const WindowRow& row : WindowTable()) {
    SCOPED_TRACE(row.render_name);
    Rebuild(DrawStore::Builtin());
    ASSERT_TRUE(Open(row.state));
    const LotteryWindow& window = *Topmost();
    ASSERT_FALSE(window.Buttons().empty());
    for (const ButtonSpec& button : window.Buttons()) {
      SCOPED_TRACE(button.text);
      EXPECT_NE(button.action.kind, ActionKind::kNone);
      if (row.state == AppState::kEntry && button.id == kIdSaveEntry) {
        EXPECT_EQ(button.action, Action::SaveEntry());
        continue;
      }
      const std::optional<Action> named = ActionOfCommand(CommandKind::kChild, button.id);
      ASSERT_TRUE(named.has_value()) << button.id;
      EXPECT_EQ(button.action, *named) << button.id;
    }
  }
}

// The entry window's Save holds the number of the first main button: through the number, the
// entry window saves, where every other window would open the Frequency Analyzer.
TEST(CommandActions, NumbersMapToTheirActions) {
  using K = CommandKind;
  EXPECT_EQ(ActionOfCommand(K::kChild, kIdSaveEntry), Action::OpenFromMain(AppState::kFrequency));
  EXPECT_EQ(ActionOfCommand(K::kChild, kIdRandomGenerator),
            Action::OpenFromMain(AppState::kRandom));
  EXPECT_EQ(ActionOfCommand(K::kChild, kIdNumberUp), Action::NumberUp());
  EXPECT_EQ(ActionOfCommand(K::kChild, kIdNumberDown), Action::NumberDown());
  EXPECT_EQ(ActionOfCommand(K::kChild, 721), Action::DrawsButton(5));
  EXPECT_EQ(ActionOfCommand(K::kCommand, 105), Action::ChooseDraws(5));
  EXPECT_EQ(ActionOfCommand(K::kCommand, 106), Action::ChooseDraws(6));
  EXPECT_EQ(ActionOfCommand(K::kCommand, NumberCommand(39)), Action::ChooseNumber(39));
  EXPECT_EQ(ActionOfCommand(K::kCommand, 302), Action::MoveCursor({CursorMove::kBack, 200}));
  EXPECT_EQ(ActionOfCommand(K::kCommand, 404), Action::MoveCursor({CursorMove::kAhead, 1000}));
  EXPECT_EQ(ActionOfCommand(K::kChild, kIdFirstEntered), Action::MoveCursor({CursorMove::kFirst}));
  EXPECT_EQ(ActionOfCommand(K::kCommand, 1152), Action::ShowDialog("DIALOG_7B"));
  EXPECT_EQ(ActionOfCommand(K::kCommand, kCmdGoToDate), Action::GoToDate());
  // A number of one kind means nothing as the other.
  EXPECT_FALSE(ActionOfCommand(K::kCommand, kIdNumberUp).has_value());
  EXPECT_FALSE(ActionOfCommand(K::kChild, NumberCommand(1)).has_value());
  EXPECT_FALSE(ActionOfCommand(K::kChild, kCmdDrawsToTestFirst).has_value());
  EXPECT_FALSE(ActionOfCommand(K::kCommand, 0).has_value());
}

// Every item of every menu resource runs something: an action of the windows, or one the host
// runs itself (the Draws and View items).
TEST(CommandActions, EveryMenuItemReachesAnAction) {
  const std::set<int> host_items = {
      kCmdImportDraws, kCmdUpdateDraws,   kCmdExportDraws, kCmdFairnessTest, kCmdCheckTickets,
      kCmdBacktest,    kCmdRestoreBackup, kCmdMakeWheel,   kCmdKeysHelp,     kCmdSaveReport,
      kCmdZoomIn,      kCmdZoomOut,       kCmdActualSize,  kCmdPrint};
  const std::vector<MenuItemInfo> items = MenuItems();
  ASSERT_FALSE(items.empty());
  for (const MenuItemInfo& item : items) {
    if (host_items.count(item.command) != 0) continue;
    EXPECT_TRUE(ActionOfCommand(CommandKind::kCommand, item.command).has_value())
        << item.menu.toStdString() << " " << item.text.toStdString() << " " << item.command;
  }
}

}  // namespace
}  // namespace lk
