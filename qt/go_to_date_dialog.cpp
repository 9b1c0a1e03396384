#include "qt/go_to_date_dialog.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/draw_calendar.h"
#include "core/draw_file_reader.h"

namespace lk {

std::variant<CivilDate, std::string> ReadTypedDay(const QString& text, const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  const DateOrder order =
      format.trimmed().startsWith(u'd') ? DateOrder::kDayFirst : DateOrder::kMonthFirst;
  const TypedDate typed = ParseTypedDate(text.trimmed().toStdString(), order);
  if (typed.date) return *typed.date;
  QDate date = locale.toDate(text.trimmed(), QLocale::ShortFormat);
  if (date.isValid()) {
    // A two-digit year is read as 19yy; the years of draws are mostly this century's.
    if (!format.contains(QStringLiteral("yyyy")) && date.year() < 1970) date = date.addYears(100);
    return CivilDate{date.year(), date.month(), date.day()};
  }
  return typed.error + " (or in this system's short form, " +
         locale.toString(QDate(2020, 6, 16), QLocale::ShortFormat).toStdString() + ")";
}

GoToDateDialog::GoToDateDialog(QWidget* parent, const CivilDate& shown, const QLocale& locale)
    : QDialog(parent), locale_(locale) {
  setWindowTitle(QStringLiteral("Go to Date"));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(
      QStringLiteral("The day to go to (2020-06-16, June 16, 2020, 16.06.2020 ...):"), this);
  layout->addWidget(prompt);
  field_ = new QLineEdit(QString::fromStdString(IsoText(shown)), this);
  field_->selectAll();
  prompt->setBuddy(field_);
  layout->addWidget(field_);
  fault_ = new QLabel(this);
  fault_->setWordWrap(true);
  QPalette red = fault_->palette();
  red.setColor(QPalette::WindowText, QColor(160, 0, 0));
  fault_->setPalette(red);
  fault_->hide();
  layout->addWidget(fault_);
  auto* buttons = new QDialogButtonBox(this);
  go_ = buttons->addButton(QStringLiteral("Go"), QDialogButtonBox::AcceptRole);
  go_->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &GoToDateDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &GoToDateDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(420);
}

void GoToDateDialog::accept() {
  const std::variant<CivilDate, std::string> read = ReadTypedDay(field_->text(), locale_);
  if (const std::string* error = std::get_if<std::string>(&read)) {
    fault_->setText(QString::fromStdString(*error) + QStringLiteral("."));
    fault_->show();
    field_->setFocus();
    field_->selectAll();
    return;
  }
  day_ = std::get<CivilDate>(read);
  QDialog::accept();
}

}  // namespace lk
