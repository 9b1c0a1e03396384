// "Draws Menu and Keys Help": what each item of the main window's "Draws" menu does, and every
// key of the program, from the menus' own shortcuts and the windows' keys.
#ifndef LK_QT_KEYS_HELP_DIALOG_H_
#define LK_QT_KEYS_HELP_DIALOG_H_

#include <QDialog>
#include <QString>

namespace lk {

// The page as plain text: the "Draws" items, then one line a key with where it works.
QString KeysHelpText();

class KeysHelpDialog : public QDialog {
 public:
  explicit KeysHelpDialog(QWidget* parent);
  QString Text() const { return text_; }

 private:
  QString text_;
};

}  // namespace lk

#endif  // LK_QT_KEYS_HELP_DIALOG_H_
