#include "qt/menu_resources.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "qt/resource_line.h"

namespace lk {
namespace {

constexpr char kMenuFile[] = ":/resources/menus.txt";

// A pop-up (with children) or an item (with a command) of a menu resource.
struct MenuNode {
  QString text;
  int command = 0;
  QKeySequence keys;  // an item's shortcut; empty when it has none
  bool is_popup = false;
  bool right = false;
  std::vector<MenuNode> children;
};

MenuNode Popup(const QString& text, bool right) {
  MenuNode node;
  node.text = text;
  node.is_popup = true;
  node.right = right;
  return node;
}

MenuNode Item(const QString& text, int command, QKeySequence keys) {
  MenuNode node;
  node.text = text;
  node.command = command;
  node.keys = std::move(keys);
  return node;
}

// One key combination written as Qt writes it ("Ctrl+O"); null for anything else, so that a
// misspelt shortcut shows as a broken line rather than as an item without its keys.
std::optional<QKeySequence> ParseKeys(const QString& text) {
  const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
  if (keys.count() != 1 || keys.toString(QKeySequence::PortableText) != text) return std::nullopt;
  return keys;
}

using MenuTable = std::map<QString, std::vector<MenuNode>>;

// One line split into its keyword, its quoted text (if any), the words after it, and the
// same after the text split at commas instead ("131, Ctrl+O").
struct Line {
  QString keyword;
  std::optional<QString> text;
  QStringList rest;
  QStringList fields;
};

std::optional<Line> SplitLine(const QString& raw) {
  const std::optional<ResourceLine> split = SplitResourceLine(raw);
  if (!split) return std::nullopt;
  QStringList fields = split->tail.split(',');
  for (QString& field : fields) field = field.trimmed();
  return Line{split->keyword, split->text, split->tail.split(' ', Qt::SkipEmptyParts),
              std::move(fields)};
}

// Reads the menu file; on a malformed line says where and yields no menus at all, so that
// a broken resource shows at once rather than as a menu with missing items.
class MenuParser {
 public:
  MenuTable Parse(const QString& source) {
    const QStringList lines = source.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      line_number_ = static_cast<int>(i + 1);
      const QString trimmed = lines[i].trimmed();
      if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
      const std::optional<Line> line = SplitLine(trimmed);
      if (!line || !Apply(*line)) {
        qWarning("menus.txt line %d: cannot read \"%s\"", line_number_, qPrintable(trimmed));
        return {};
      }
    }
    if (!stack_.empty()) {
      qWarning("menus.txt: block \"%s\" has no END", qPrintable(block_name_));
      return {};
    }
    return std::move(menus_);
  }

 private:
  bool Apply(const Line& line) {
    if (stack_.empty()) return OpenBlock(line);
    if (line.keyword == "END") return CloseBlock();
    if (line.keyword == "POPUP") {
      const bool right = line.rest == QStringList{"RIGHT"};
      if (!line.text || (!right && !line.rest.isEmpty())) return false;
      // Only a pop-up of the bar itself can stand at its right end.
      if (right && stack_.size() != 1) return false;
      stack_.push_back(Popup(*line.text, right));
      return true;
    }
    if (line.keyword == "MENUITEM") {
      // An item may stand on the bar itself, beside the pop-ups.
      if (!line.text || line.fields.size() > 2 || (stack_.size() < 2 && block_is_shared_)) {
        return false;
      }
      bool ok = false;
      const int command = line.fields[0].toInt(&ok);
      if (!ok || command <= 0 || command > 0xFFFF) return false;
      std::optional<QKeySequence> keys = QKeySequence();
      if (line.fields.size() == 2) keys = ParseKeys(line.fields[1]);
      if (!keys) return false;
      stack_.back().children.push_back(Item(*line.text, command, *keys));
      return true;
    }
    if (line.keyword == "USE") {
      if (line.text || line.rest.size() != 1 || stack_.size() != 1) return false;
      const auto shared = shared_.find(line.rest[0]);
      if (shared == shared_.end()) return false;
      for (const MenuNode& popup : shared->second) stack_.back().children.push_back(popup);
      return true;
    }
    return false;
  }

  bool OpenBlock(const Line& line) {
    if (line.text || line.rest.size() != 1) return false;
    if (line.keyword != "MENU" && line.keyword != "SHARED") return false;
    block_name_ = line.rest[0].toUpper();
    block_is_shared_ = line.keyword == "SHARED";
    if (block_is_shared_ ? shared_.contains(block_name_) : menus_.contains(block_name_)) {
      return false;
    }
    stack_.push_back(Popup(QString(), false));
    return true;
  }

  bool CloseBlock() {
    MenuNode done = std::move(stack_.back());
    stack_.pop_back();
    if (!stack_.empty()) {
      stack_.back().children.push_back(std::move(done));
      return true;
    }
    if (block_is_shared_) {
      shared_[block_name_] = std::move(done.children);
      return true;
    }
    // Every command once, so that an id names one item.
    std::vector<int> commands;
    CollectCommands(done.children, commands);
    std::sort(commands.begin(), commands.end());
    if (std::adjacent_find(commands.begin(), commands.end()) != commands.end()) return false;
    menus_[block_name_] = std::move(done.children);
    return true;
  }

  static void CollectCommands(const std::vector<MenuNode>& nodes, std::vector<int>& commands) {
    for (const MenuNode& node : nodes) {
      if (!node.is_popup) commands.push_back(node.command);
      CollectCommands(node.children, commands);
    }
  }

  MenuTable menus_;
  MenuTable shared_;
  std::vector<MenuNode> stack_;
  QString block_name_;
  bool block_is_shared_ = false;
  int line_number_ = 0;
};

const MenuTable& Menus() {
  static const MenuTable table = [] {
    QFile file(kMenuFile);
    if (!file.open(QIODevice::ReadOnly)) {
      qWarning("cannot open %s", kMenuFile);
      return MenuTable{};
    }
    return MenuParser().Parse(QString::fromUtf8(file.readAll()));
  }();
  return table;
}

// Qt takes '&' as a mnemonic marker; doubling it shows the text as written.
QString ShownText(const QString& text) {
  QString shown = text;
  return shown.replace('&', "&&");
}

}  // namespace

namespace {

void CollectItems(const QString& menu, const QString& popup, const std::vector<MenuNode>& nodes,
                  std::vector<MenuItemInfo>& out) {
  for (const MenuNode& node : nodes) {
    if (node.is_popup) {
      CollectItems(menu, popup.isEmpty() ? node.text.trimmed() : popup, node.children, out);
    } else {
      out.push_back({menu, popup, node.text, node.command, node.keys});
    }
  }
}

}  // namespace

std::vector<MenuItemInfo> MenuItems() {
  std::vector<MenuItemInfo> items;
  for (const auto& [name, nodes] : Menus()) CollectItems(name, QString(), nodes, items);
  return items;
}

struct MenuBar::Impl {
  QPointer<QMenuBar> bar;
  std::map<int, QPointer<QAction>> actions;
  std::function<void(int)> on_command;
  std::function<QString(const QString&)> wording;

  QString Shown(const QString& text) const { return ShownText(wording ? wording(text) : text); }

  void AddChildren(QMenu* menu, const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
      if (node.is_popup) {
        QMenu* sub = menu->addMenu(Shown(node.text));
        sub->menuAction()->setMenuRole(QAction::NoRole);
        AddChildren(sub, node.children);
        continue;
      }
      AddItem(menu->addAction(Shown(node.text)), node);
    }
  }

  void AddItem(QAction* action, const MenuNode& node) {
    // Keeps "About ..." where it is instead of in a platform's application menu.
    action->setMenuRole(QAction::NoRole);
    // Only while the bar is on the screen: a window shown over it keeps its own keys.
    action->setShortcut(node.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    const int command = node.command;
    QObject::connect(action, &QAction::triggered, action, [this, command] {
      if (on_command) on_command(command);
    });
    actions[command] = action;
  }
};

MenuBar::MenuBar() : impl_(std::make_unique<Impl>()) {}

MenuBar::~MenuBar() { delete impl_->bar.data(); }

std::unique_ptr<MenuBar> MenuBar::Build(const QString& name, QWidget* parent,
                                        std::function<void(int command)> on_command,
                                        const std::function<QString(const QString&)>& wording) {
  const MenuTable& menus = Menus();
  const auto found = menus.find(name.toUpper());
  if (found == menus.end()) return nullptr;

  std::unique_ptr<MenuBar> result(new MenuBar);
  Impl& impl = *result->impl_;
  impl.on_command = std::move(on_command);
  impl.wording = wording;
  impl.bar = new QMenuBar(parent);
  // A native (global) menu bar would drop the corner bar and with it "Help".
  impl.bar->setNativeMenuBar(false);
  auto* corner = new QMenuBar(impl.bar);
  corner->setNativeMenuBar(false);
  for (const MenuNode& popup : found->second) {
    if (!popup.is_popup) {
      impl.AddItem(impl.bar->addAction(impl.Shown(popup.text)), popup);
      continue;
    }
    QMenu* menu = (popup.right ? corner : impl.bar.data())->addMenu(impl.Shown(popup.text));
    menu->menuAction()->setMenuRole(QAction::NoRole);
    impl.AddChildren(menu, popup.children);
  }
  if (corner->actions().isEmpty()) {
    delete corner;
  } else {
    impl.bar->setCornerWidget(corner, Qt::TopRightCorner);
  }
  return result;
}

QMenuBar* MenuBar::Bar() const { return impl_->bar.data(); }

void MenuBar::SetEnabled(int command, bool enabled) {
  if (QAction* action = Action(command)) action->setEnabled(enabled);
}

bool MenuBar::IsEnabled(int command) const {
  const QAction* action = Action(command);
  return action != nullptr && action->isEnabled();
}

QAction* MenuBar::Action(int command) const {
  const auto found = impl_->actions.find(command);
  return found == impl_->actions.end() ? nullptr : found->second.data();
}

}  // namespace lk
