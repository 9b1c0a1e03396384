#include "qt/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "qt/resource_line.h"

namespace lk {
namespace {

constexpr char kDialogFile[] = ":/resources/dialogs.txt";
constexpr char kIconName[] = "LK";
constexpr char kIconFile[] = ":/resources/lk_icon.png";

enum class ControlKind { kLeftText, kCentredText, kIcon, kBlackFrame, kButton };

struct ControlTemplate {
  ControlKind kind = ControlKind::kLeftText;
  QString text;
  int id = -1;
  QRect rect;  // dialog units
};

struct DialogTemplate {
  QString caption;
  QRect rect;  // dialog units, relative to the owner's client area
  std::vector<ControlTemplate> controls;
};

using DialogTable = std::map<QString, DialogTemplate>;

bool IsText(ControlKind kind) {
  return kind == ControlKind::kLeftText || kind == ControlKind::kCentredText;
}

// One line: its keyword, a name or a quoted text (if any), and the comma-separated numbers
// after it.
struct Line {
  QString keyword;
  QString name;
  std::optional<QString> text;
  std::vector<int> numbers;
};

std::optional<Line> SplitLine(const QString& raw) {
  const std::optional<ResourceLine> split = SplitResourceLine(raw);
  if (!split) return std::nullopt;
  Line line;
  line.keyword = split->keyword;
  line.text = split->text;
  QString s = split->tail;
  if (line.text) {
    if (!s.isEmpty() && !split->comma_after_text) return std::nullopt;
  } else if (!s.isEmpty() && s[0].isLetter()) {
    const qsizetype end = s.indexOf(' ');
    line.name = end < 0 ? s : s.left(end);
    s = end < 0 ? QString() : s.mid(end + 1);
  }
  if (s.trimmed().isEmpty()) return line;
  for (const QString& field : s.split(',')) {
    bool ok = false;
    line.numbers.push_back(field.trimmed().toInt(&ok));
    if (!ok) return std::nullopt;
  }
  return line;
}

std::optional<ControlKind> KindOf(const QString& keyword) {
  static const std::map<QString, ControlKind> kinds = {
      {"LTEXT", ControlKind::kLeftText},    {"CTEXT", ControlKind::kCentredText},
      {"ICON", ControlKind::kIcon},         {"BLACKFRAME", ControlKind::kBlackFrame},
      {"PUSHBUTTON", ControlKind::kButton},
  };
  const auto found = kinds.find(keyword);
  if (found == kinds.end()) return std::nullopt;
  return found->second;
}

// A template line by line; on a malformed line says where and yields no templates at all.
DialogTable ParseDialogs(const QString& source) {
  DialogTable table;
  std::optional<std::pair<QString, DialogTemplate>> open;
  const QStringList lines = source.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString trimmed = lines[i].trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
    const std::optional<Line> line = SplitLine(trimmed);
    bool ok = line.has_value();
    if (ok && !open) {
      const QString name = line->name.toUpper();
      ok = line->keyword == "DIALOG" && !name.isEmpty() && !table.contains(name) && !line->text &&
           line->numbers.size() == 4 && line->numbers[2] > 0 && line->numbers[3] > 0;
      if (ok) {
        DialogTemplate dialog;
        dialog.rect = QRect(line->numbers[0], line->numbers[1], line->numbers[2], line->numbers[3]);
        open.emplace(name, std::move(dialog));
      }
    } else if (ok && line->keyword == "END") {
      ok = line->name.isEmpty() && !line->text && line->numbers.empty();
      if (ok) table.insert(std::move(*open));
      open.reset();
    } else if (ok && line->keyword == "CAPTION") {
      ok = line->name.isEmpty() && line->text && line->numbers.empty();
      if (ok) open->second.caption = *line->text;
    } else if (ok) {
      const std::optional<ControlKind> kind = KindOf(line->keyword);
      // A frame has no text; every other control has one, and the only icon is the program's.
      ok = kind && line->name.isEmpty() && line->numbers.size() == 5 &&
           line->text.has_value() == (*kind != ControlKind::kBlackFrame) &&
           (*kind != ControlKind::kIcon || *line->text == kIconName) && line->numbers[3] > 0 &&
           line->numbers[4] > 0;
      if (ok) {
        ControlTemplate control;
        control.kind = *kind;
        control.text = line->text.value_or(QString());
        control.id = line->numbers[0];
        control.rect =
            QRect(line->numbers[1], line->numbers[2], line->numbers[3], line->numbers[4]);
        open->second.controls.push_back(std::move(control));
      }
    }
    if (!ok) {
      qWarning("dialogs.txt line %d: cannot read \"%s\"", static_cast<int>(i + 1),
               qPrintable(trimmed));
      return {};
    }
  }
  if (open) {
    qWarning("dialogs.txt: template %s has no END", qPrintable(open->first));
    return {};
  }
  return table;
}

const DialogTable& Dialogs() {
  static const DialogTable table = [] {
    QFile file(kDialogFile);
    if (!file.open(QIODevice::ReadOnly)) {
      qWarning("cannot open %s", kDialogFile);
      return DialogTable{};
    }
    return ParseDialogs(QString::fromUtf8(file.readAll()));
  }();
  return table;
}

const DialogTemplate* FindTemplate(const QString& name) {
  const DialogTable& table = Dialogs();
  const auto found = table.find(name.toUpper());
  return found == table.end() ? nullptr : &found->second;
}

// Dialog units to pixels, rounded to nearest as the classic dialog manager does.
struct Units {
  int base_x;
  int base_y;
  int X(int du) const { return (du * base_x + 2) / 4; }
  int Y(int du) const { return (du * base_y + 4) / 8; }
  // Edges are mapped rather than sizes, so that a control that ends where the dialog ends
  // still does after rounding.
  QRect Map(const QRect& du) const {
    return QRect(QPoint(X(du.left()), Y(du.top())),
                 QPoint(X(du.left() + du.width()) - 1, Y(du.top() + du.height()) - 1));
  }
};

// The dialog's own size, which does not depend on where it opens.
QSize DialogSize(const DialogTemplate& dialog, const Units& units) {
  return QSize(units.X(dialog.rect.width()), units.Y(dialog.rect.height()));
}

int TextFlags(ControlKind kind) {
  return (kind == ControlKind::kCentredText ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop |
         Qt::TextWordWrap;
}

QRect ClientRect(const DialogTemplate& dialog, const Units& units) {
  return QRect(QPoint(0, 0), DialogSize(dialog, units));
}

// Where a text shows: its rectangle, cut to the dialog, so that a text whose rectangle runs
// past the dialog's edge wraps inside it instead of losing its ends there.
QRect TextRect(const ControlTemplate& control, const QRect& client, const Units& units) {
  return units.Map(control.rect).intersected(client);
}

// Whether every text, wrapped in its rectangle, shows whole inside the dialog.
bool TextsFit(const DialogTemplate& dialog, const Units& units, const QFontMetrics& metrics) {
  const QRect client = ClientRect(dialog, units);
  for (const ControlTemplate& control : dialog.controls) {
    if (!IsText(control.kind)) continue;
    const QRect shown = TextRect(control, client, units);
    const QRect needed = metrics.boundingRect(QRect(shown.topLeft(), QSize(shown.width(), 1 << 16)),
                                              TextFlags(control.kind), control.text);
    if (needed.width() > shown.width() || needed.height() > shown.height()) return false;
  }
  return true;
}

Units UnitsFor(const DialogTemplate& dialog, const QFont& font) {
  const QFontMetrics metrics(font);
  // Eight units hold one line of text. Qt sets lines a fractional line spacing apart, so the
  // height is that spacing rounded up: n lines then always fit in 8n units.
  const QFontMetricsF exact(font);
  const int line = static_cast<int>(std::ceil(std::max(exact.height(), exact.lineSpacing())));
  Units units{std::max(1, metrics.averageCharWidth()), std::max({1, metrics.height(), line})};
  // A font wider than the layouts assume would cut texts off: widen the dialog, one pixel per
  // four units at a time, just enough.
  const int widest = units.base_x * 2;
  while (units.base_x < widest && !TextsFit(dialog, units, metrics)) ++units.base_x;
  return units;
}

QPoint ClientOrigin(QWidget* owner_client) {
  if (owner_client != nullptr) return owner_client->mapToGlobal(QPoint(0, 0));
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0);
}

// Keeps the whole dialog, and so its OK button, on the screen it opens on.
QPoint OnScreen(QPoint position, const QSize& size) {
  const QScreen* screen = QGuiApplication::screenAt(position);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return position;
  const QRect area = screen->availableGeometry();
  position.setX(std::max(area.left(), std::min(position.x(), area.right() + 1 - size.width())));
  position.setY(std::max(area.top(), std::min(position.y(), area.bottom() + 1 - size.height())));
  return position;
}

void AddControl(QDialog& dialog, const ControlTemplate& control, const Units& units,
                const QRect& client) {
  const QRect rect = units.Map(control.rect);
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::kLeftText:
    case ControlKind::kCentredText: {
      auto* label = new QLabel(&dialog);
      label->setTextFormat(Qt::PlainText);
      label->setText(control.text);
      label->setWordWrap(true);
      label->setAlignment(static_cast<Qt::Alignment>(TextFlags(control.kind) & ~Qt::TextWordWrap));
      label->setGeometry(TextRect(control, client, units));
      widget = label;
      break;
    }
    case ControlKind::kIcon: {
      auto* label = new QLabel(&dialog);
      const QPixmap icon(kIconFile);
      label->setPixmap(icon);
      label->setAlignment(Qt::AlignCenter);
      // The icon at its natural size, centred on its place even where that is smaller.
      QRect place = rect;
      place.setSize(rect.size().expandedTo(icon.size()));
      place.moveCenter(rect.center());
      label->setGeometry(place);
      widget = label;
      break;
    }
    case ControlKind::kBlackFrame: {
      auto* frame = new QFrame(&dialog);
      frame->setFrameStyle(QFrame::Box | QFrame::Plain);
      frame->setLineWidth(1);
      QPalette palette = frame->palette();
      palette.setColor(QPalette::WindowText, Qt::black);
      frame->setPalette(palette);
      frame->setAttribute(Qt::WA_TransparentForMouseEvents);
      frame->setGeometry(rect);
      frame->lower();
      widget = frame;
      break;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(control.text, &dialog);
      button->setGeometry(rect);
      const int id = control.id;
      QObject::connect(button, &QPushButton::clicked, &dialog,
                       [&dialog, id] { dialog.done(id == 1 ? QDialog::Accepted : id); });
      widget = button;
      break;
    }
  }
  widget->setProperty("id", control.id);
  if (control.id != -1) widget->setObjectName(QString::number(control.id));
}

}  // namespace

QSize DialogBaseUnits(const QString& name, const QFont& font) {
  const DialogTemplate* dialog = FindTemplate(name);
  if (dialog == nullptr) return QSize();
  const Units units = UnitsFor(*dialog, font);
  return QSize(units.base_x, units.base_y);
}

std::unique_ptr<QDialog> BuildDialog(const QString& name, QWidget* owner_client,
                                     const std::function<QString(const QString&)>& wording) {
  const DialogTemplate* found = FindTemplate(name);
  if (found == nullptr) return nullptr;
  DialogTemplate dialog_template = *found;
  if (wording) {
    for (ControlTemplate& control : dialog_template.controls) control.text = wording(control.text);
  }

  auto dialog = std::make_unique<QDialog>(
      nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog->setObjectName(name.toUpper());
  dialog->setWindowTitle(dialog_template.caption);
  dialog->setModal(true);
  const Units units = UnitsFor(dialog_template, dialog->font());
  const QRect client = ClientRect(dialog_template, units);
  dialog->setFixedSize(client.size());
  for (const ControlTemplate& control : dialog_template.controls) {
    AddControl(*dialog, control, units, client);
  }
  const QPoint offset(units.X(dialog_template.rect.x()), units.Y(dialog_template.rect.y()));
  dialog->move(OnScreen(ClientOrigin(owner_client) + offset, client.size()));

  if (owner_client != nullptr) {
    // Not a Qt child of the owner, whose deletion would take the dialog with it, but kept
    // above it by the window manager.
    dialog->winId();
    if (QWindow* owner = owner_client->window()->windowHandle()) {
      dialog->windowHandle()->setTransientParent(owner);
    }
  }
  // The first button holds the focus, so Enter presses it.
  if (auto* first = dialog->findChild<QPushButton*>()) first->setFocus();
  return dialog;
}

void RunDialogTemplate(const QString& name, QWidget* owner_client,
                       const std::function<QString(const QString&)>& wording) {
  const std::unique_ptr<QDialog> dialog = BuildDialog(name, owner_client, wording);
  if (dialog == nullptr) {
    qWarning("no dialog template %s", qPrintable(name));
    return;
  }
  dialog->exec();
}

void ShowMessageBox(QWidget* owner, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace lk
