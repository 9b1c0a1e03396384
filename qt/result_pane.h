// The result side of the tickets check and the back-test: the verdict in bold on top, the
// report below it in a fixed font, and Copy, Save and Close under them.
#ifndef LK_QT_RESULT_PANE_H_
#define LK_QT_RESULT_PANE_H_

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace lk {

struct ResultPane {
  QVBoxLayout* layout = nullptr;  // to be added to the dialog's layout
  QLabel* verdict = nullptr;      // shows `prompt` until there is a result
  QPlainTextEdit* report = nullptr;
  QPushButton* copy = nullptr;  // "Copy as Text", disabled until there is a result
  QPushButton* save = nullptr;  // "Save as CSV...", likewise
  QPushButton* close = nullptr;
};

// Makes the pane's widgets as children of `parent`; the caller connects the buttons.
ResultPane MakeResultPane(QWidget* parent, const QString& prompt);

}  // namespace lk

#endif  // LK_QT_RESULT_PANE_H_
