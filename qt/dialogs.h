// Modal dialogs built from the dialog templates in resources/ (help texts and About).
#ifndef LK_QT_DIALOGS_H_
#define LK_QT_DIALOGS_H_

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QFont;
class QWidget;

namespace lk {

// Builds template `name` ("DIALOG_1", "DIALOG_5A", "ABOUT" ...) positioned relative to
// `owner_client`, the owner window's client area; null when there is no such template.
// `wording`, when given, turns each stored text into the one shown.
std::unique_ptr<QDialog> BuildDialog(const QString& name, QWidget* owner_client,
                                     const std::function<QString(const QString&)>& wording = {});
// Builds and runs it modally; returns when it is closed (OK, Escape or the close box).
void RunDialogTemplate(const QString& name, QWidget* owner_client,
                       const std::function<QString(const QString&)>& wording = {});
// Pixels per four horizontal and per eight vertical dialog units of template `name` in
// `font`: its average character width and height, the width raised just enough for every
// text to show whole. Empty when there is no such template.
QSize DialogBaseUnits(const QString& name, const QFont& font);
// A modal message with one OK button, for failures the user must know about.
void ShowMessageBox(QWidget* owner, const QString& title, const QString& text);

}  // namespace lk

#endif  // LK_QT_DIALOGS_H_
