#include "qt/backtest_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <variant>

#include "core/draw_calendar.h"
#include "core/number_text.h"
#include "qt/output_file.h"
#include "qt/result_pane.h"
#include "qt/tickets_dialog.h"

namespace lk {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr char kGroup[] = "Backtest";
constexpr char kAllRules[] = "all";

}  // namespace

QString BacktestVerdict(const Backtest& backtest) {
  const bool many = backtest.rules.size() > 1;
  QStringList departures;
  for (const RuleOutcome& o : backtest.rules) {
    for (std::size_t k = 0; k < kTiers.size(); ++k) {
      const RuleTier& t = o.tiers[k];
      if (t.verdict == Verdict::kChance) continue;
      departures << QStringLiteral("%1%2 numbers: %3 (%4 hits, chance gives %5)")
                        .arg(many ? Q(RuleName(o.rule)) + QStringLiteral(", ") : QString())
                        .arg(kTiers[k])
                        .arg(QString::fromLatin1(VerdictWords(t.verdict)))
                        .arg(Q(GroupedNumber(t.hits)))
                        .arg(t.expected, 0, 'f', 2);
    }
  }
  QString text =
      (many ? QStringLiteral("%1 rules").arg(backtest.rules.size())
            : Q(RuleName(backtest.rules.empty() ? PickRule{} : backtest.rules.front().rule))) +
      QStringLiteral(" over %1 draws: ").arg(Q(GroupedNumber(backtest.tested.Count())));
  if (departures.isEmpty()) {
    text += QStringLiteral("as chance gives, in every tier.");
  } else {
    text += departures.join(QStringLiteral("; ")) + QStringLiteral(".");
  }
  if (many)
    text += QStringLiteral(" (Corrected for the %1 rules tested.)").arg(backtest.rules.size());
  text += QStringLiteral(
      "\nPast draws do not change the odds of the next: a rule that did well here is no "
      "likelier to win the next draw.");
  return text;
}

BacktestDialog::BacktestDialog(QWidget* parent, const DrawStore& store, QSettings& settings)
    : QDialog(parent), store_(store), settings_(settings) {
  setWindowTitle(QStringLiteral("Back-Test a Pick Rule"));
  setModal(true);
  auto* columns = new QHBoxLayout(this);

  auto* inputs = new QVBoxLayout;
  auto* form = new QFormLayout;
  rule_ = new QComboBox(this);
  rule_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  rule_->setMinimumContentsLength(26);
  rule_->addItem(QStringLiteral("All rules (corrected for 14 tests)"),
                 QString::fromLatin1(kAllRules));
  for (const PickRule& rule : AllRules()) {
    QString words;
    switch (rule.kind) {
      case RuleKind::kHot:
        words = QStringLiteral("the 5 drawn most in the last %1").arg(rule.window);
        break;
      case RuleKind::kCold:
        words = QStringLiteral("the 5 drawn least in the last %1").arg(rule.window);
        break;
      case RuleKind::kOverdue:
        words = QStringLiteral("the 5 rated highest on the 'OVERDUE' chart");
        break;
      case RuleKind::kRandom:
        words = QStringLiteral("the Random Generator's rule");
        break;
    }
    rule_->addItem(Q(RuleName(rule)) + QStringLiteral(": ") + words, Q(RuleName(rule)));
  }
  // The list opens as wide as its longest rule, though the box itself stays narrow.
  rule_->view()->setMinimumWidth(rule_->view()->sizeHintForColumn(0) +
                                 rule_->view()->verticalScrollBar()->sizeHint().width() + 8);
  form->addRow(QStringLiteral("&Rule:"), rule_);
  inputs->addLayout(form);
  auto* ties = new QLabel(
      QStringLiteral("Each draw's ticket is picked from the draws before it only; ties go to the "
                     "lower number."),
      this);
  ties->setWordWrap(true);
  inputs->addWidget(ties);
  range_ = new DrawRangePicker(this, store);
  inputs->addWidget(range_);
  auto* random = new QFormLayout;
  runs_ = new QSpinBox(this);
  runs_->setRange(kMinRandomRuns, kMaxRandomRuns);
  runs_->setSingleStep(1000);
  runs_->setToolTip(QStringLiteral("How many runs of random tickets make the random band"));
  seed_ = new QLineEdit(this);
  seed_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seed_));
  seed_->setToolTip(QStringLiteral("The same seed gives the same result"));
  random->addRow(QStringLiteral("Random r&uns:"), runs_);
  random->addRow(QStringLiteral("S&eed:"), seed_);
  inputs->addLayout(random);
  run_ = new QPushButton(QStringLiteral("R&un"), this);
  run_->setDefault(true);
  inputs->addWidget(run_);
  inputs->addStretch();
  columns->addLayout(inputs, 2);

  const ResultPane pane =
      MakeResultPane(this, QStringLiteral("Choose a rule and the draws, then Run."));
  verdict_ = pane.verdict;
  report_ = pane.report;
  copy_ = pane.copy;
  save_ = pane.save;
  QPushButton* close = pane.close;
  columns->addLayout(pane.layout, 5);

  settings_.beginGroup(QString::fromLatin1(kGroup));
  const int at = rule_->findData(settings_.value(QStringLiteral("rule"), kAllRules).toString());
  rule_->setCurrentIndex(std::max(at, 0));
  range_->Restore(settings_.value(QStringLiteral("range"), QStringLiteral("whole")).toString());
  runs_->setValue(settings_.value(QStringLiteral("runs"), kMinRandomRuns).toInt());
  seed_->setText(settings_.value(QStringLiteral("seed"), QString::number(kDefaultSeed)).toString());
  settings_.endGroup();

  connect(run_, &QPushButton::clicked, this, [this] { Run(); });
  connect(copy_, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(ReportText()); });
  connect(save_, &QPushButton::clicked, this, [this] {
    const QString path = AskSaveFileName();
    if (path.isEmpty()) return;
    if (auto error = SaveCsv(path)) {
      ShowFault(QStringLiteral("The CSV could not be saved to %1: %2.")
                    .arg(QDir::toNativeSeparators(path), Q(*error)));
    }
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void BacktestDialog::ShowFault(const QString& text) {
  verdict_->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
  verdict_->setText(text);
}

bool BacktestDialog::Run() {
  csv_.clear();
  report_->clear();
  copy_->setEnabled(false);
  save_->setEnabled(false);
  std::vector<PickRule> rules;
  const QString chosen = rule_->currentData().toString();
  if (chosen == QLatin1String(kAllRules)) {
    rules = AllRules();
  } else if (const std::optional<PickRule> rule = ParseRule(chosen.toStdString())) {
    rules.push_back(*rule);
  } else {
    ShowFault(QStringLiteral("Choose a rule."));
    return false;
  }
  bool seed_ok = false;
  const std::uint64_t seed = seed_->text().toULongLong(&seed_ok);
  if (!seed_ok) {
    ShowFault(QStringLiteral("The seed: expected a whole number 0 to %1.")
                  .arg(std::numeric_limits<std::uint64_t>::max()));
    seed_->setFocus();
    return false;
  }
  const DrawCalendar calendar(store_);
  const auto span = ResolveRange(calendar, range_->Range());
  if (const std::string* why = std::get_if<std::string>(&span)) {
    ShowFault(QStringLiteral("The draws: %1.").arg(Q(*why)));
    return false;
  }
  const DrawSpan asked = std::get<DrawSpan>(span);
  if (const auto tested = TestedSpan(asked); std::holds_alternative<std::string>(tested)) {
    ShowFault(QStringLiteral("The draws: %1.").arg(Q(std::get<std::string>(tested))));
    return false;
  }

  // The random runs take a while on a long history: they run on a thread of their own while
  // this one shows their progress and listens for Cancel.
  std::atomic<int> permille{0};
  std::atomic<bool> stop{false};
  BacktestOptions options;
  options.runs = runs_->value();
  options.seed = seed;
  options.progress = [&](double done) {
    permille = static_cast<int>(done * 1000);
    return !stop.load();
  };
  Backtest result;
  QProgressDialog progress(
      QStringLiteral("Running %1 random runs...").arg(Q(GroupedNumber(options.runs))),
      QStringLiteral("Cancel"), 0, 1000, this);
  progress.setWindowTitle(windowTitle());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  QEventLoop loop;
  std::unique_ptr<QThread> worker(
      QThread::create([&] { result = RunBacktest(store_, rules, asked, options); }));
  connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  QTimer poll;
  poll.setInterval(50);
  connect(&poll, &QTimer::timeout, &loop, [&] {
    progress.setValue(permille.load());
    if (progress.wasCanceled()) stop = true;
  });
  worker->start();
  poll.start();
  if (!worker->isFinished()) loop.exec();
  worker->wait();
  poll.stop();
  progress.close();

  if (result.cancelled) {
    ShowFault(QStringLiteral("Cancelled: nothing was tested."));
    return false;
  }
  verdict_->setStyleSheet(QString());
  verdict_->setText(BacktestVerdict(result));
  report_->setPlainText(Q(BacktestReport(result, calendar)));
  csv_ = Q(BacktestCsv(result));
  copy_->setEnabled(true);
  save_->setEnabled(true);
  settings_.beginGroup(QString::fromLatin1(kGroup));
  settings_.setValue(QStringLiteral("rule"), chosen);
  settings_.setValue(QStringLiteral("range"), range_->Saved());
  settings_.setValue(QStringLiteral("runs"), options.runs);
  settings_.setValue(QStringLiteral("seed"), QString::number(seed));
  settings_.endGroup();
  return true;
}

std::optional<std::string> BacktestDialog::SaveCsv(const QString& path) const {
  if (csv_.isEmpty()) return std::string("nothing is tested yet");
  return WriteOutputFile(path, csv_.toUtf8(), PipeReader::kRequired);
}

QString BacktestDialog::VerdictText() const { return verdict_->text(); }
QString BacktestDialog::ReportText() const { return report_->toPlainText(); }

QString BacktestDialog::AskSaveFileName() {
  return QFileDialog::getSaveFileName(this, QStringLiteral("Save as CSV"),
                                      QStringLiteral("backtest.csv"),
                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
}

}  // namespace lk
