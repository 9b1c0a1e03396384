// The "Check Tickets" dialog: the player's tickets against the history in use, with the range,
// price and prizes remembered per user, the verdict on top, the report, and the result copied
// as text or saved as CSV. Also the range picker the back-test dialog shares.
#ifndef LK_QT_TICKETS_DIALOG_H_
#define LK_QT_TICKETS_DIALOG_H_

#include <QDialog>
#include <QGroupBox>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "core/draw_store.h"
#include "core/tickets.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QSpinBox;

namespace lk {

// The settings every dialog of the analyzer keeps per user.
inline constexpr char kSettingsOrganization[] = "Larkstead";
inline constexpr char kSettingsApplication[] = "LotteryAnalyzer";

// Whole history, the last N draws, or from one day to another by the history's own dates.
class DrawRangePicker : public QGroupBox {
 public:
  DrawRangePicker(QWidget* parent, const DrawStore& store);

  // The range chosen.
  HistoryRange Range() const;
  // Shows `range`; a range the history cannot hold shows what is nearest.
  void SetRange(const HistoryRange& range);
  // "whole", "last:N" or "dates:YYYY-MM-DD:YYYY-MM-DD", as the settings keep it.
  QString Saved() const;
  void Restore(const QString& saved);

  QRadioButton* WholeButton() const { return whole_; }
  QRadioButton* LastButton() const { return last_; }
  QRadioButton* DatesButton() const { return dates_; }
  QSpinBox* LastCount() const { return count_; }
  QDateEdit* FromDate() const { return from_; }
  QDateEdit* ToDate() const { return to_; }

 private:
  QRadioButton* whole_;
  QRadioButton* last_;
  QRadioButton* dates_;
  QSpinBox* count_;
  QDateEdit* from_;
  QDateEdit* to_;
};

class TicketsDialog : public QDialog {
 public:
  // Checks tickets against `store`; remembers its inputs in `settings` (group "Tickets").
  TicketsDialog(QWidget* parent, const DrawStore& store, QSettings& settings);

  // Checks the tickets typed with the range and money given; on a fault the verdict line says
  // what is wrong (the ticket's line is selected) and the result is cleared. True when checked.
  bool Check();
  // Reads tickets from the file at `path` into the list (not yet checked); the reason when it
  // cannot be read.
  std::optional<std::string> LoadTickets(const QString& path);
  // Writes the result's CSV to `path`; the reason when it cannot.
  std::optional<std::string> SaveCsv(const QString& path) const;

  QPlainTextEdit* TicketsEdit() const { return tickets_; }
  DrawRangePicker* RangePicker() const { return range_; }
  QLineEdit* PriceEdit() const { return price_; }
  QLineEdit* PrizeEdit(int tier) const { return prizes_[TierSlot(tier)]; }
  QPushButton* CheckButton() const { return check_; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* SaveButton() const { return save_; }
  // The verdict line, the report and the CSV of the last check (empty before one).
  QString VerdictText() const;
  QString ReportText() const;
  QString Csv() const { return csv_; }

 protected:
  // The standard file dialogs; empty when cancelled. Tests answer them.
  virtual QString AskOpenFileName();
  virtual QString AskSaveFileName();

 private:
  void ShowFault(const QString& text);
  void Remember();

  const DrawStore& store_;
  QSettings& settings_;
  QPlainTextEdit* tickets_;
  DrawRangePicker* range_;
  QLineEdit* price_;
  std::array<QLineEdit*, kTiers.size()> prizes_{};
  QPushButton* check_;
  QPushButton* open_;
  QPushButton* copy_;
  QPushButton* save_;
  QLabel* verdict_;
  QPlainTextEdit* report_;
  QString csv_;
};

// The words of a check's verdict line: each tier that is not as chance gives, or that every
// tier is; the money when counted.
QString TicketsVerdict(const TicketsCheck& check);

}  // namespace lk

#endif  // LK_QT_TICKETS_DIALOG_H_
