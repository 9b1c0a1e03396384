// Menu bars built from the menu resources in resources/, with "Help" at the right end.
#ifndef LK_QT_MENU_RESOURCES_H_
#define LK_QT_MENU_RESOURCES_H_

#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace lk {

// One item of a menu resource, for the pages that describe the menus.
struct MenuItemInfo {
  QString menu;   // the resource, "MENUM", "MENU5" ...
  QString popup;  // the pop-up it is in; empty for an item on the bar itself
  QString text;
  int command = 0;
  QKeySequence keys;  // empty when it has none
};

// Every item of every menu resource, each menu's in order; a menu's shared pop-ups repeat in
// each menu that uses them.
std::vector<MenuItemInfo> MenuItems();

class MenuBar {
 public:
  // Builds menu resource `name` (case-insensitive: "MENUM", "menu1", "MENU_2" ...); each item
  // calls `on_command` with its command id. Null when there is no such resource. `wording`,
  // when given, turns each stored text into the one shown (the history's own first date).
  static std::unique_ptr<MenuBar> Build(const QString& name, QWidget* parent,
                                        std::function<void(int command)> on_command,
                                        const std::function<QString(const QString&)>& wording = {});
  // Deletes the bar with its items, unless its parent widget has already done so.
  ~MenuBar();

  // The bar to show at the top of the window; the "Help" pop-up sits at its right end.
  QMenuBar* Bar() const;
  // Enables or grays the item of `command`; no effect for a command the menu does not hold.
  void SetEnabled(int command, bool enabled);
  // False for a command the menu does not hold.
  bool IsEnabled(int command) const;
  // The item of `command`, null when the menu does not hold it.
  QAction* Action(int command) const;

 private:
  MenuBar();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lk

#endif  // LK_QT_MENU_RESOURCES_H_
