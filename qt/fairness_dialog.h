// The fairness report in a dialog: the stretch of draws chosen in it, the simulation run off
// the window's thread with a progress bar and Cancel, the verdict on top, the table of the five
// tests, the two pictures and the details, and the report saved as a web page or as text.
#ifndef LK_QT_FAIRNESS_DIALOG_H_
#define LK_QT_FAIRNESS_DIALOG_H_

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <optional>
#include <string>

#include "core/draw_store.h"
#include "core/fairness_tests.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QThread;
class QTimer;

namespace lk {

class FairnessPictureView;

class FairnessDialog : public QDialog {
 public:
  // Opens on the whole of `store` (copied: the dialog owns what its thread reads) and starts
  // the report at once.
  FairnessDialog(QWidget* parent, const DrawStore& store, const QString& name);
  ~FairnessDialog() override;

  // Runs the report over the stretch the controls name; a stretch with no draws is said in the
  // verdict's place, and nothing runs.
  void Run();
  // Asks a running report to stop.
  void Cancel();
  // Closes the dialog; a running report is stopped.
  void reject() override;
  bool Running() const { return thread_ != nullptr; }
  // Waits, serving events, until no report runs or `timeout_ms` passes; true when none runs.
  bool WaitUntilDone(int timeout_ms);

  // The report shown, none while one runs or after a cancel.
  const FairnessReportData* Report() const { return report_ ? &*report_ : nullptr; }
  // The report's whole text; empty while none is shown.
  QString Text() const;
  QString VerdictText() const;

  // The controls, as the user sets them.
  void ChooseRange(const RangeChoice& choice);
  void ChooseSimulation(int sims, std::uint64_t seed);
  // How many threads the next reports take; 0 (the default): one a core.
  void SetThreads(int threads) { threads_ = threads; }

  // Writes the report to `path`: text alone for a name ending in .txt, else the web page with
  // the pictures. The reason when it could not.
  std::optional<std::string> SaveReport(const QString& path) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Finished();
  void ShowReport();
  void Tick();
  void AskAndSave();
  void RangeKindChanged();
  RangeChoice ChosenRange() const;

  const DrawStore store_;
  const std::string name_;
  std::optional<FairnessReportData> report_;

  // What the running report reads and writes besides the store.
  QThread* thread_ = nullptr;
  std::atomic<int> progress_{0};
  std::atomic<bool> cancel_{false};
  std::optional<FairnessReportData> result_;
  int running_sims_ = 0;
  int threads_ = 0;
  int runs_ = 0;  // how many reports were started
  QElapsedTimer clock_;
  QTimer* ticker_ = nullptr;

  QComboBox* range_kind_ = nullptr;
  QSpinBox* last_ = nullptr;
  QDateEdit* from_ = nullptr;
  QLabel* to_label_ = nullptr;
  QDateEdit* to_ = nullptr;
  QSpinBox* sims_ = nullptr;
  QLineEdit* seed_ = nullptr;
  QPushButton* run_ = nullptr;
  QLabel* verdict_ = nullptr;
  QLabel* meaning_ = nullptr;
  QWidget* progress_row_ = nullptr;
  QProgressBar* progress_bar_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QTableWidget* table_ = nullptr;
  FairnessPictureView* counts_ = nullptr;
  FairnessPictureView* skips_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace lk

#endif  // LK_QT_FAIRNESS_DIALOG_H_
