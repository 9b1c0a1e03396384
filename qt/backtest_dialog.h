// The "Back-Test a Pick Rule" dialog: a rule (or all of them) tested on a range of the history
// in use, the random runs off the window's thread with their progress and Cancel, the verdict on
// top, the report, and the result copied as text or saved as CSV.
#ifndef LK_QT_BACKTEST_DIALOG_H_
#define LK_QT_BACKTEST_DIALOG_H_

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

#include "core/backtest.h"
#include "core/draw_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSettings;
class QSpinBox;

namespace lk {

class DrawRangePicker;

class BacktestDialog : public QDialog {
 public:
  // Back-tests on `store`; remembers its inputs in `settings` (group "Backtest").
  BacktestDialog(QWidget* parent, const DrawStore& store, QSettings& settings);

  // Runs the back-test chosen; the random runs go on another thread while a progress dialog
  // offers Cancel. On a fault or a cancel the verdict line says so and the result is cleared.
  // True when it ran to the end.
  bool Run();
  // Writes the result's CSV to `path`; the reason when it cannot.
  std::optional<std::string> SaveCsv(const QString& path) const;

  QComboBox* RuleBox() const { return rule_; }
  DrawRangePicker* RangePicker() const { return range_; }
  QSpinBox* RunsBox() const { return runs_; }
  QLineEdit* SeedEdit() const { return seed_; }
  QPushButton* RunButton() const { return run_; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* SaveButton() const { return save_; }
  QString VerdictText() const;
  QString ReportText() const;
  QString Csv() const { return csv_; }

 protected:
  virtual QString AskSaveFileName();

 private:
  void ShowFault(const QString& text);

  const DrawStore& store_;
  QSettings& settings_;
  QComboBox* rule_;
  DrawRangePicker* range_;
  QSpinBox* runs_;
  QLineEdit* seed_;
  QPushButton* run_;
  QPushButton* copy_;
  QPushButton* save_;
  QLabel* verdict_;
  QPlainTextEdit* report_;
  QString csv_;
};

// The words of a back-test's verdict line: each rule and tier that is not as chance gives, or
// that none is.
QString BacktestVerdict(const Backtest& backtest);

}  // namespace lk

#endif  // LK_QT_BACKTEST_DIALOG_H_
