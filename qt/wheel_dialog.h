// The "Make a Wheel" dialog: the player's numbers, a promise and a time limit; the search off
// the window's thread with its progress and Cancel; the proved tickets beside the best known
// size and their exact odds, to copy or to save as a tickets file.
#ifndef LK_QT_WHEEL_DIALOG_H_
#define LK_QT_WHEEL_DIALOG_H_

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/draw_store.h"
#include "core/wheel.h"
#include "qt/tickets_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace lk {

class WheelDialog : public QDialog {
 public:
  // With `store`, numbers can also be taken from a pick rule's ranking over its draws.
  explicit WheelDialog(QWidget* parent, const DrawStore* store = nullptr);
  ~WheelDialog() override;
  WheelDialog(const WheelDialog&) = delete;
  WheelDialog& operator=(const WheelDialog&) = delete;

  // The proved wheel shown, with its numbers and promise; empty before one is made.
  const std::vector<WheelTicket>& Tickets() const { return tickets_; }
  // The result as text: the verdict and every ticket (the pane lists the first 10,000).
  QString ResultText() const;
  // The tickets one a line, as a tickets file holds them.
  QByteArray TicketsFileBytes() const;
  // Writes the tickets file to `path`; the reason when it could not be written.
  std::optional<std::string> SaveTickets(const QString& path) const;
  bool Searching() const { return worker_.joinable(); }
  // Closing ends a search first.
  void reject() override;

  // The prizes of the tickets check, as the player last gave them.
  static WheelPrizes SavedPrizes();

 protected:
  // Runs the tickets check holding the wheel's tickets (modal); tests answer it.
  virtual int RunTicketsCheck(TicketsDialog& dialog);

 private:
  struct Outcome;

  void Make();
  void TakeFromRule();
  void Cancel();
  void Tick();
  void Finish(const std::shared_ptr<Outcome>& outcome);
  void Copy();
  void Save();
  void SendToCheck();
  void StopWorker();

  const DrawStore* store_;
  QLineEdit* numbers_;
  QComboBox* rule_ = nullptr;
  QSpinBox* rule_count_ = nullptr;
  QLabel* rule_note_ = nullptr;
  QComboBox* promise_;
  QSpinBox* seconds_;
  QLineEdit* seed_;
  QLabel* fault_;
  QPushButton* make_;
  QPushButton* cancel_;
  QProgressBar* progress_;
  QLabel* status_;
  QPlainTextEdit* result_;
  QPushButton* copy_;
  QPushButton* save_;
  QPushButton* send_ = nullptr;
  QTimer* ticker_;
  QElapsedTimer clock_;
  double limit_ = 0;

  std::thread worker_;
  std::atomic<bool> cancel_requested_{false};
  std::atomic<int> best_so_far_{0};
  std::vector<WheelTicket> tickets_;
  QString result_text_;
};

}  // namespace lk

#endif  // LK_QT_WHEEL_DIALOG_H_
