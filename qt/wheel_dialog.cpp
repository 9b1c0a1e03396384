#include "qt/wheel_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "core/backtest.h"
#include "core/tickets.h"
#include "qt/dialogs.h"
#include "qt/output_file.h"

namespace lk {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The most tickets the result pane lists.
constexpr std::size_t kShownTickets = 10000;

// Every promise a five-number ticket can keep, the usual ones first.
constexpr Promise kPromiseChoices[] = {{3, 4}, {3, 3}, {4, 4}, {4, 5}, {2, 2},
                                       {2, 3}, {2, 4}, {2, 5}, {3, 5}, {5, 5}};

// An amount as the tickets check keeps it; none when absent, empty or not an amount.
std::optional<double> Amount(const QSettings& settings, const QString& key) {
  const QString text = settings.value(key).toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  const std::optional<std::int64_t> hundredths = ParseAmount(text.toStdString());
  if (!hundredths) return std::nullopt;
  return static_cast<double>(*hundredths) / 100.0;
}

// A message of the core as a sentence: its first letter capital, a full stop at its end.
QString Sentence(const std::string& what) {
  QString s = Q(what);
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s.endsWith(u'.') ? s : s + u'.';
}

}  // namespace

struct WheelDialog::Outcome {
  std::vector<int> numbers;
  Promise promise;
  WheelSearchResult search;
  WheelProof proof;
  WheelOdds odds;
};

WheelDialog::WheelDialog(QWidget* parent, const DrawStore* store) : QDialog(parent), store_(store) {
  setWindowTitle(QStringLiteral("Make a Wheel"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* form = new QFormLayout;
  numbers_ = new QLineEdit(this);
  numbers_->setPlaceholderText(QStringLiteral("1-12, or 1,5,9,12,17,20,..."));
  numbers_->setToolTip(
      QStringLiteral("6 to 39 distinct numbers of 1..39: a list, ranges, or both"));
  form->addRow(QStringLiteral("&Numbers:"), numbers_);
  if (store_ != nullptr && store_->TotalDraws() > 0) {
    auto* from = new QHBoxLayout;
    rule_ = new QComboBox(this);
    for (const PickRule& rule : AllRules()) {
      if (rule.kind == RuleKind::kRandom) continue;
      rule_->addItem(Q(RuleName(rule)));
    }
    rule_->setToolTip(QStringLiteral(
        "The back-test's rules: hot-N the numbers drawn most often in the last N draws, cold-N "
        "the least, overdue the highest on the 'OVERDUE' chart; ties go to the lower number"));
    rule_count_ = new QSpinBox(this);
    rule_count_->setRange(kWheelMinNumbers, kWheelMaxNumbers);
    rule_count_->setValue(12);
    rule_count_->setPrefix(QStringLiteral("first "));
    auto* take = new QPushButton(QStringLiteral("T&ake"), this);
    take->setToolTip(
        QStringLiteral("Put the rule's first numbers, over the whole history, in Numbers"));
    from->addWidget(rule_, 1);
    from->addWidget(rule_count_);
    from->addWidget(take);
    auto* from_label = new QLabel(QStringLiteral("From a &rule:"), this);
    from_label->setBuddy(rule_);
    form->addRow(from_label, from);
    // Two lines from the start, so that the dialog keeps its size when the note changes.
    rule_note_ =
        new QLabel(QStringLiteral("Type the numbers, or take the first ones a rule ranks over the "
                                  "whole history.\n"),
                   this);
    form->addRow(QString(), rule_note_);
    rule_->setObjectName(QStringLiteral("rule"));
    rule_count_->setObjectName(QStringLiteral("rule_count"));
    take->setObjectName(QStringLiteral("take"));
    rule_note_->setObjectName(QStringLiteral("rule_note"));
    connect(take, &QPushButton::clicked, this, &WheelDialog::TakeFromRule);
  }
  promise_ = new QComboBox(this);
  for (const Promise p : kPromiseChoices) {
    promise_->addItem(Q(PromiseWords(p)), Q(PromiseText(p)));
  }
  promise_->setToolTip(
      QStringLiteral("T if P: whenever P of the five drawn are among your numbers, at least "
                     "one ticket matches T of them"));
  form->addRow(QStringLiteral("&Promise:"), promise_);
  seconds_ = new QSpinBox(this);
  seconds_->setRange(1, 3600);
  seconds_->setValue(10);
  seconds_->setSuffix(QStringLiteral(" s"));
  seconds_->setToolTip(QStringLiteral(
      "The search stops at the best known size, or when this time is up, with the smallest "
      "wheel it found"));
  form->addRow(QStringLiteral("&Time limit:"), seconds_);
  seed_ = new QLineEdit(QStringLiteral("1"), this);
  seed_->setToolTip(QStringLiteral(
      "The same seed gives the same wheel when the search reaches its target in time"));
  form->addRow(QStringLiteral("S&eed:"), seed_);
  layout->addLayout(form);

  fault_ = new QLabel(this);
  fault_->setStyleSheet(QStringLiteral("color: #a00000"));
  fault_->setWordWrap(true);
  fault_->hide();
  layout->addWidget(fault_);

  auto* run = new QHBoxLayout;
  make_ = new QPushButton(QStringLiteral("&Make"), this);
  make_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("&Stop"), this);
  cancel_->setToolTip(QStringLiteral("Stop the search and keep the smallest wheel found so far"));
  cancel_->setEnabled(false);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  run->addWidget(make_);
  run->addWidget(cancel_);
  run->addWidget(progress_, 1);
  layout->addLayout(run);
  status_ = new QLabel(this);
  layout->addWidget(status_);

  result_ = new QPlainTextEdit(this);
  result_->setReadOnly(true);
  result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  result_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const QFontMetrics metrics(result_->font());
  result_->setMinimumSize(metrics.averageCharWidth() * 96, metrics.lineSpacing() * 18);
  layout->addWidget(result_, 1);

  auto* buttons = new QHBoxLayout;
  copy_ = new QPushButton(QStringLiteral("&Copy"), this);
  copy_->setToolTip(QStringLiteral("Copy the tickets and the lines below them"));
  save_ = new QPushButton(QStringLiteral("Save as &Tickets File..."), this);
  save_->setToolTip(QStringLiteral("The tickets one a line, as \"Check Tickets...\" reads them"));
  copy_->setEnabled(false);
  save_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(copy_);
  buttons->addWidget(save_);
  if (store_ != nullptr) {
    send_ = new QPushButton(QStringLiteral("C&heck These Tickets..."), this);
    send_->setToolTip(
        QStringLiteral("Open \"Check Tickets...\" with these tickets, against the history"));
    send_->setEnabled(false);
    send_->setObjectName(QStringLiteral("send"));
    buttons->addWidget(send_);
    connect(send_, &QPushButton::clicked, this, &WheelDialog::SendToCheck);
  }
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  numbers_->setObjectName(QStringLiteral("numbers"));
  promise_->setObjectName(QStringLiteral("promise"));
  seconds_->setObjectName(QStringLiteral("seconds"));
  seed_->setObjectName(QStringLiteral("seed"));
  fault_->setObjectName(QStringLiteral("fault"));
  make_->setObjectName(QStringLiteral("make"));
  cancel_->setObjectName(QStringLiteral("stop"));
  progress_->setObjectName(QStringLiteral("progress"));
  status_->setObjectName(QStringLiteral("status"));
  copy_->setObjectName(QStringLiteral("copy"));
  save_->setObjectName(QStringLiteral("save"));

  ticker_ = new QTimer(this);
  ticker_->setInterval(100);
  connect(ticker_, &QTimer::timeout, this, &WheelDialog::Tick);
  connect(make_, &QPushButton::clicked, this, &WheelDialog::Make);
  connect(cancel_, &QPushButton::clicked, this, &WheelDialog::Cancel);
  connect(copy_, &QPushButton::clicked, this, &WheelDialog::Copy);
  connect(save_, &QPushButton::clicked, this, &WheelDialog::Save);
  connect(close, &QPushButton::clicked, this, &WheelDialog::reject);
  numbers_->setFocus();
}

WheelDialog::~WheelDialog() { StopWorker(); }

void WheelDialog::StopWorker() {
  if (!worker_.joinable()) return;
  cancel_requested_ = true;
  worker_.join();
}

void WheelDialog::reject() {
  // Closing the dialog ends a search at its next round: nothing runs on behind it.
  StopWorker();
  QDialog::reject();
}

WheelPrizes WheelDialog::SavedPrizes() {
  QSettings settings(QString::fromLatin1(kSettingsOrganization),
                     QString::fromLatin1(kSettingsApplication));
  settings.beginGroup(QStringLiteral("Tickets"));
  WheelPrizes prizes;
  prizes.price = Amount(settings, QStringLiteral("price"));
  for (int k = 2; k <= 5; ++k) {
    prizes.prize[static_cast<std::size_t>(k)] = Amount(settings, QStringLiteral("prize%1").arg(k));
  }
  return prizes;
}

void WheelDialog::TakeFromRule() {
  if (store_ == nullptr || rule_ == nullptr) return;
  const std::optional<PickRule> rule = ParseRule(rule_->currentText().toStdString());
  if (!rule) return;
  const std::vector<DrawRecord>& archive = store_->Archive();
  const int total = std::min(store_->TotalDraws(), static_cast<int>(archive.size()));
  const NumberRanking ranking = RankNumbers(
      std::span<const DrawRecord>(archive.data(), static_cast<std::size_t>(total)), total, *rule);
  std::vector<int> first(ranking.begin(), ranking.begin() + rule_count_->value());
  std::sort(first.begin(), first.end());
  QStringList parts;
  for (const int n : first) parts << QString::number(n);
  numbers_->setText(parts.join(u','));
  // Two lines, unwrapped: a label that wraps would change the dialog's height.
  rule_note_->setText(
      QStringLiteral("The %1 numbers %2 ranks first after the last of the %3 draws.\n"
                     "Past draws do not change the odds of the next: these numbers "
                     "are no likelier than any others.")
          .arg(first.size())
          .arg(rule_->currentText())
          .arg(total));
}

void WheelDialog::Make() {
  if (Searching()) return;
  std::string error;
  const std::optional<std::vector<int>> numbers =
      ParseWheelNumbers(numbers_->text().toStdString(), &error);
  std::optional<Promise> promise;
  if (numbers) promise = ParsePromise(promise_->currentData().toString().toStdString(), &error);
  bool seed_ok = false;
  const std::uint64_t seed = seed_->text().trimmed().toULongLong(&seed_ok);
  if (numbers && promise && !seed_ok) error = "The seed is a whole number, 0 or more";
  if (!numbers || !promise || !seed_ok) {
    fault_->setText(Sentence(error));
    fault_->show();
    numbers_->setFocus();
    return;
  }
  fault_->hide();
  tickets_.clear();
  result_->clear();
  result_text_.clear();
  copy_->setEnabled(false);
  save_->setEnabled(false);
  if (send_ != nullptr) send_->setEnabled(false);
  make_->setEnabled(false);
  cancel_->setEnabled(true);
  cancel_->setFocus();
  WheelSearchOptions options;
  options.seconds = seconds_->value();
  options.seed = seed;
  limit_ = options.seconds;
  cancel_requested_ = false;
  best_so_far_ = 0;
  progress_->setValue(0);
  status_->setText(QStringLiteral("Searching..."));
  clock_.start();
  ticker_->start();
  auto outcome = std::make_shared<Outcome>();
  outcome->numbers = *numbers;
  outcome->promise = *promise;
  worker_ = std::thread([this, outcome, options] {
    outcome->search = SearchWheel(outcome->numbers, outcome->promise, options, &cancel_requested_,
                                  [this](const WheelProgress& p) { best_so_far_ = p.best_size; });
    // The proof and the odds of a large wheel take a moment too: here, not on the window.
    outcome->proof = ProveWheel(outcome->numbers, outcome->promise, outcome->search.tickets);
    outcome->odds = ComputeWheelOdds(outcome->search.tickets);
    QMetaObject::invokeMethod(
        this, [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
  });
}

void WheelDialog::Cancel() {
  cancel_requested_ = true;
  cancel_->setEnabled(false);
  status_->setText(QStringLiteral("Stopping..."));
}

void WheelDialog::Tick() {
  const double elapsed = static_cast<double>(clock_.elapsed()) / 1000.0;
  progress_->setValue(static_cast<int>(std::min(1.0, elapsed / limit_) * 1000));
  if (cancel_requested_) return;
  const int best = best_so_far_;
  status_->setText(best == 0 ? QStringLiteral("Searching: a first wheel... (%1 s of %2 s)")
                                   .arg(elapsed, 0, 'f', 0)
                                   .arg(limit_, 0, 'f', 0)
                             : QStringLiteral("Searching: best so far %1 tickets (%2 s of %3 s)")
                                   .arg(best)
                                   .arg(elapsed, 0, 'f', 0)
                                   .arg(limit_, 0, 'f', 0));
}

void WheelDialog::Finish(const std::shared_ptr<Outcome>& outcome) {
  if (worker_.joinable()) worker_.join();
  ticker_->stop();
  progress_->setValue(1000);
  make_->setEnabled(true);
  cancel_->setEnabled(false);
  make_->setFocus();
  const int v = static_cast<int>(outcome->numbers.size());
  const std::vector<WheelTicket>& found = outcome->search.tickets;
  if (found.empty() || !outcome->proof.Keeps()) {
    // A wheel that fails its proof is never shown.
    status_->setText(outcome->search.cancelled
                         ? QStringLiteral("Stopped before a first wheel was complete.")
                         : QStringLiteral("No wheel could be proved; nothing is shown."));
    return;
  }
  tickets_ = found;
  const std::string head = "Wheel of " + std::to_string(found.size()) + " tickets over " +
                           std::to_string(v) + " numbers, " + PromiseWords(outcome->promise) +
                           ".\n";
  // The verdict first, so that it is in sight without scrolling; the tickets under it.
  const std::string verdict = head + ProofText(outcome->numbers, outcome->promise, outcome->proof) +
                              BestKnownText(v, outcome->promise, found.size()) + "\n" +
                              WheelOddsText(found.size(), outcome->odds, SavedPrizes());
  result_text_ = Q(verdict + "\nTickets:\n" + TicketsText(found));
  if (found.size() <= kShownTickets) {
    result_->setPlainText(result_text_);
  } else {
    // A pane of hundreds of thousands of lines would hold the window up; Copy and Save still
    // take every ticket.
    const std::vector<WheelTicket> first(found.begin(), found.begin() + kShownTickets);
    result_->setPlainText(Q(verdict + "\nTickets (the first " + std::to_string(kShownTickets) +
                            " of " + std::to_string(found.size()) +
                            "; Copy and Save take them all):\n" + TicketsText(first)));
  }
  QString how;
  if (outcome->search.cancelled) {
    how = QStringLiteral("Stopped after %1 s: the smallest wheel found so far, %2 tickets.");
  } else if (outcome->search.reached_target) {
    how = QStringLiteral("Done in %1 s: %2 tickets, the size the search aimed at.");
  } else {
    how = QStringLiteral("Time is up after %1 s: the smallest wheel found, %2 tickets.");
  }
  status_->setText(how.arg(outcome->search.seconds, 0, 'f', 1).arg(found.size()));
  copy_->setEnabled(true);
  save_->setEnabled(true);
  if (send_ != nullptr) send_->setEnabled(true);
}

QString WheelDialog::ResultText() const { return result_text_; }

QByteArray WheelDialog::TicketsFileBytes() const {
  return QByteArray::fromStdString(TicketsText(tickets_));
}

std::optional<std::string> WheelDialog::SaveTickets(const QString& path) const {
  // A pipe nobody reads is a message, not a window that hangs.
  return WriteOutputFile(path, TicketsFileBytes(), PipeReader::kRequired);
}

int WheelDialog::RunTicketsCheck(TicketsDialog& dialog) { return dialog.exec(); }

void WheelDialog::SendToCheck() {
  if (store_ == nullptr || tickets_.empty()) return;
  QSettings settings(QString::fromLatin1(kSettingsOrganization),
                     QString::fromLatin1(kSettingsApplication));
  TicketsDialog check(this, *store_, settings);
  check.TicketsEdit()->setPlainText(Q(TicketsText(tickets_)));
  RunTicketsCheck(check);
}

void WheelDialog::Copy() { QApplication::clipboard()->setText(ResultText()); }

void WheelDialog::Save() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save as Tickets File"), QDir::home().filePath("wheel.txt"),
      QStringLiteral("Tickets (*.txt);;All files (*)"));
  if (path.isEmpty()) return;
  if (const std::optional<std::string> reason = SaveTickets(path)) {
    ShowMessageBox(this, QStringLiteral("Save as Tickets File"),
                   QStringLiteral("The tickets could not be saved to %1: %2.")
                       .arg(QDir::toNativeSeparators(path), Q(*reason)));
  }
}

}  // namespace lk
