// The question of "Go to Date...": a day typed in any form a draw file holds, or in the
// locale's short form.
#ifndef LK_QT_GO_TO_DATE_DIALOG_H_
#define LK_QT_GO_TO_DATE_DIALOG_H_

#include <QDialog>
#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <variant>

#include "core/civil_date.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lk {

// The day `text` names: the forms of the draw files first (a slash date the locale's way round
// when it could be either), then `locale`'s short form; else what is wrong, as a sentence.
std::variant<CivilDate, std::string> ReadTypedDay(const QString& text, const QLocale& locale);

// Asks for a day; "Go" stays until the text names one, a fault shown under the field.
class GoToDateDialog : public QDialog {
 public:
  GoToDateDialog(QWidget* parent, const CivilDate& shown, const QLocale& locale = QLocale());

  // The day given, once accepted.
  std::optional<CivilDate> Day() const { return day_; }
  QLineEdit* Field() const { return field_; }
  QPushButton* GoButton() const { return go_; }
  QLabel* Fault() const { return fault_; }

  void accept() override;

 private:
  QLocale locale_;
  QLineEdit* field_;
  QLabel* fault_;
  QPushButton* go_;
  std::optional<CivilDate> day_;
};

}  // namespace lk

#endif  // LK_QT_GO_TO_DATE_DIALOG_H_
