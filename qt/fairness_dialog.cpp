#include "qt/fairness_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <variant>

#include "core/draw_calendar.h"
#include "core/number_text.h"
#include "qt/fairness_pictures.h"
#include "qt/output_file.h"

namespace lk {

namespace {

// The simulation shows its progress and Cancel only once it has run this long.
constexpr int kProgressAfterMs = 500;
constexpr int kTickMs = 100;
constexpr int kPictureHeight = 190;
// The table's columns after the test's name: statistic, df, p, then these.
constexpr int kFoundBy = 4;
constexpr int kAfterHolm = 5;
constexpr int kVerdict = 6;
constexpr int kColumns = 7;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QDate QtDate(const CivilDate& d) { return {d.year, d.month, d.day}; }
CivilDate Civil(const QDate& d) { return {d.year(), d.month(), d.day()}; }

// What each test looks at, for its tooltip.
QString TestTip(FairnessTestKind kind) {
  switch (kind) {
    case FairnessTestKind::kNumbers:
      return QStringLiteral(
          "All 39 counts together against 5/39 of the draws each: Pearson's chi-square "
          "corrected for five numbers drawn without replacement, p from the chi-square table.");
    case FairnessTestKind::kEachNumber:
      return QStringLiteral(
          "Each number's count alone against the binomial law of a fair draw, exact p, "
          "corrected with Holm for the 39 numbers; the statistic is the largest |z|.");
    case FairnessTestKind::kPairs:
      return QStringLiteral(
          "How often each of the 741 pairs came together, against what the two numbers' own "
          "counts lead one to expect; p from fair histories of the same size.");
    case FairnessTestKind::kSkips:
      return QStringLiteral(
          "How many draws running each number was missed between two of its draws, pooled over "
          "the 39, against the geometric law (Knuth's gap test); p from fair histories.");
    case FairnessTestKind::kRepeats:
      return QStringLiteral(
          "How many numbers each draw shares with the draw before it (0..5), against the "
          "hypergeometric law; p from fair histories.");
  }
  return {};
}

}  // namespace

// One of the report's pictures, painted from the report on every paint.
class FairnessPictureView : public QWidget {
 public:
  FairnessPictureView(QWidget* parent, FairnessPicture picture)
      : QWidget(parent), picture_(picture) {
    setMinimumSize(300, kPictureHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  void Show(const FairnessReportData* report) {
    report_ = report;
    setToolTip(report != nullptr ? FairnessPictureCaption(picture_, *report) : QString());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (report_ == nullptr) {
      painter.fillRect(rect(), palette().window());
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
      return;
    }
    PaintFairnessPicture(painter, rect(), picture_, *report_);
  }

 private:
  FairnessPicture picture_;
  const FairnessReportData* report_ = nullptr;
};

FairnessDialog::FairnessDialog(QWidget* parent, const DrawStore& store, const QString& name)
    : QDialog(parent), store_(store), name_(name.toStdString()) {
  setWindowTitle(QStringLiteral("Fairness Test"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  // The stretch of draws and the simulation.
  const DrawCalendar calendar(store_);
  const int total = store_.TotalDraws();
  auto* choose = new QHBoxLayout;
  range_kind_ = new QComboBox(this);
  range_kind_->addItems(
      {QStringLiteral("The whole history"), QStringLiteral("The last"), QStringLiteral("From")});
  range_kind_->setToolTip(QStringLiteral("Which draws to test"));
  auto* draws_label = new QLabel(QStringLiteral("&Draws:"), this);
  draws_label->setBuddy(range_kind_);
  last_ = new QSpinBox(this);
  last_->setRange(1, total);
  last_->setValue(std::min(total, 208));
  last_->setSuffix(QStringLiteral(" draws"));
  last_->setGroupSeparatorShown(true);
  from_ = new QDateEdit(this);
  to_ = new QDateEdit(this);
  for (QDateEdit* edit : {from_, to_}) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setDateRange(QtDate(calendar.Day(0)), QtDate(calendar.Day(total - 1)));
  }
  from_->setDate(QtDate(calendar.Day(0)));
  to_->setDate(QtDate(calendar.Day(total - 1)));
  from_->setToolTip(QStringLiteral("The first day: its draws and those after it"));
  to_->setToolTip(QStringLiteral("The last day: its draws and those before it"));
  to_label_ = new QLabel(QStringLiteral("to"), this);
  sims_ = new QSpinBox(this);
  sims_->setRange(1, kMaxFairnessSims);
  sims_->setSingleStep(1000);
  sims_->setValue(kDefaultFairnessSims);
  sims_->setGroupSeparatorShown(true);
  sims_->setToolTip(
      QStringLiteral("How many fair histories of the same size to simulate for the p of pairs, "
                     "skips and repeats"));
  auto* sims_label = new QLabel(QStringLiteral("&Simulations:"), this);
  sims_label->setBuddy(sims_);
  seed_ = new QLineEdit(QString::number(kDefaultFairnessSeed), this);
  seed_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seed_));
  seed_->setMaximumWidth(seed_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
  seed_->setToolTip(QStringLiteral("The same seed gives the same report"));
  auto* seed_label = new QLabel(QStringLiteral("S&eed:"), this);
  seed_label->setBuddy(seed_);
  run_ = new QPushButton(QStringLiteral("&Test"), this);
  run_->setToolTip(QStringLiteral("Run the five tests over the chosen draws"));
  choose->addWidget(draws_label);
  choose->addWidget(range_kind_);
  choose->addWidget(last_);
  choose->addWidget(from_);
  choose->addWidget(to_label_);
  choose->addWidget(to_);
  choose->addStretch();
  choose->addWidget(sims_label);
  choose->addWidget(sims_);
  choose->addWidget(seed_label);
  choose->addWidget(seed_);
  choose->addWidget(run_);
  layout->addLayout(choose);

  // The verdict first.
  verdict_ = new QLabel(this);
  QFont big = verdict_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  verdict_->setFont(big);
  verdict_->setWordWrap(true);
  verdict_->setTextFormat(Qt::PlainText);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  meaning_ = new QLabel(this);
  meaning_->setWordWrap(true);
  meaning_->setTextFormat(Qt::PlainText);
  layout->addWidget(verdict_);
  layout->addWidget(meaning_);

  progress_row_ = new QWidget(this);
  auto* progress = new QHBoxLayout(progress_row_);
  progress->setContentsMargins(0, 0, 0, 0);
  progress_bar_ = new QProgressBar(progress_row_);
  cancel_button_ = new QPushButton(QStringLiteral("&Cancel"), progress_row_);
  progress->addWidget(progress_bar_, 1);
  progress->addWidget(cancel_button_);
  progress_row_->setVisible(false);
  layout->addWidget(progress_row_);

  table_ = new QTableWidget(kFairnessTests, kColumns, this);
  table_->setHorizontalHeaderLabels({QStringLiteral("Test"), QStringLiteral("Statistic"),
                                     QStringLiteral("df"), QStringLiteral("p"),
                                     QStringLiteral("Found by"), QStringLiteral("After Holm"),
                                     QStringLiteral("Verdict")});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < kColumns; ++c) {
    table_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  for (int row = 0; row < kFairnessTests; ++row) {
    const FairnessTestKind kind = kFairnessTestKinds[static_cast<std::size_t>(row)];
    auto* item = new QTableWidgetItem(QString::fromLatin1(FairnessTestTitle(kind)));
    item->setToolTip(TestTip(kind));
    table_->setItem(row, 0, item);
    for (int c = 1; c < kColumns; ++c) {
      auto* cell = new QTableWidgetItem;
      cell->setTextAlignment((c == kFoundBy ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      table_->setItem(row, c, cell);
    }
  }
  table_->horizontalHeaderItem(kAfterHolm)
      ->setToolTip(
          QStringLiteral("p corrected for the five tests together (Holm); under 0.05 the test "
                         "finds a difference"));
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  int table_height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  for (int row = 0; row < kFairnessTests; ++row) table_height += table_->rowHeight(row);
  table_->setFixedHeight(table_height);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(table_);

  auto* pictures = new QHBoxLayout;
  counts_ = new FairnessPictureView(this, FairnessPicture::kCounts);
  skips_ = new FairnessPictureView(this, FairnessPicture::kSkips);
  pictures->addWidget(counts_);
  pictures->addWidget(skips_);
  layout->addLayout(pictures, 2);

  details_ = new QPlainTextEdit(this);
  details_->setReadOnly(true);
  details_->setLineWrapMode(QPlainTextEdit::NoWrap);
  details_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  details_->setMinimumHeight(60);
  layout->addWidget(details_, 1);

  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton(QStringLiteral("Save &Report..."), this);
  save_->setToolTip(QStringLiteral(
      "Save the report with its pictures as a web page (.html), or its text (.txt)"));
  save_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(save_);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  ticker_ = new QTimer(this);
  ticker_->setInterval(kTickMs);
  connect(ticker_, &QTimer::timeout, this, [this] { Tick(); });
  connect(run_, &QPushButton::clicked, this, [this] { Run(); });
  connect(cancel_button_, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(save_, &QPushButton::clicked, this, [this] { AskAndSave(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(range_kind_, &QComboBox::currentIndexChanged, this, [this] { RangeKindChanged(); });
  RangeKindChanged();
  // Enter closes the report, as it would a message; in the controls above it runs the tests.
  run_->setAutoDefault(false);
  close->setDefault(true);
  close->setFocus();

  // Room for everything on a 1024 x 768 screen, the verdict at the top whatever happens.
  QSize wanted(980, 720);
  if (const QScreen* shown_on = parent != nullptr ? parent->screen() : screen()) {
    wanted = wanted.boundedTo(shown_on->availableGeometry().size() * 0.96);
  }
  resize(wanted);
  Run();
}

FairnessDialog::~FairnessDialog() {
  if (thread_ != nullptr) {
    cancel_ = true;
    thread_->wait();
    delete thread_;
  }
}

void FairnessDialog::reject() {
  Cancel();
  QDialog::reject();
}

void FairnessDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{range_kind_, last_, from_, to_, sims_, seed_}) {
      if (control->isAncestorOf(focusWidget()) || control == focusWidget()) {
        Run();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void FairnessDialog::RangeKindChanged() {
  const int kind = range_kind_->currentIndex();
  last_->setVisible(kind == 1);
  from_->setVisible(kind == 2);
  to_label_->setVisible(kind == 2);
  to_->setVisible(kind == 2);
}

RangeChoice FairnessDialog::ChosenRange() const {
  RangeChoice choice;
  switch (range_kind_->currentIndex()) {
    case 1:
      choice.kind = RangeChoice::Kind::kLast;
      choice.last = last_->value();
      break;
    case 2:
      choice.kind = RangeChoice::Kind::kDates;
      choice.from = Civil(from_->date());
      choice.to = Civil(to_->date());
      break;
    default:
      break;
  }
  return choice;
}

void FairnessDialog::ChooseRange(const RangeChoice& choice) {
  switch (choice.kind) {
    case RangeChoice::Kind::kWhole:
      range_kind_->setCurrentIndex(0);
      break;
    case RangeChoice::Kind::kLast:
      range_kind_->setCurrentIndex(1);
      last_->setValue(choice.last);
      break;
    case RangeChoice::Kind::kDates:
      range_kind_->setCurrentIndex(2);
      if (choice.from) from_->setDate(QtDate(*choice.from));
      if (choice.to) to_->setDate(QtDate(*choice.to));
      break;
  }
}

void FairnessDialog::ChooseSimulation(int sims, std::uint64_t seed) {
  sims_->setValue(sims);
  seed_->setText(QString::number(seed));
}

void FairnessDialog::Run() {
  if (thread_ != nullptr) return;
  bool seed_ok = false;
  const std::uint64_t seed = seed_->text().toULongLong(&seed_ok);
  const auto range = ResolveDrawRange(store_, ChosenRange());
  report_.reset();
  ShowReport();
  if (!seed_ok) {
    verdict_->setText(
        QStringLiteral("The seed must be a whole number of 0..18446744073709551615."));
    return;
  }
  if (const auto* why = std::get_if<std::string>(&range)) {
    verdict_->setText(QStringLiteral("Nothing to test: ") + Q(*why) + QStringLiteral("."));
    return;
  }
  const DrawRange draws = std::get<DrawRange>(range);
  running_sims_ = sims_->value();
  verdict_->setText(QStringLiteral("Testing %1 draws against %2 fair histories...")
                        .arg(Q(GroupedNumber(draws.count)), Q(GroupedNumber(running_sims_))));
  progress_ = 0;
  cancel_ = false;
  result_.reset();
  progress_bar_->setRange(0, running_sims_);
  progress_bar_->setValue(0);
  run_->setEnabled(false);
  clock_.start();
  ticker_->start();
  thread_ = QThread::create([this, draws, seed, threads = threads_] {
    FairnessOptions options;
    options.sims = running_sims_;
    options.threads = threads;
    options.seed = seed;
    options.progress = &progress_;
    options.cancel = &cancel_;
    result_ = ComputeFairnessReport(store_, draws, name_, options);
  });
  // A run that WaitUntilDone saw end has had its Finished already: its late signal is not
  // the next run's.
  const int run = ++runs_;
  connect(thread_, &QThread::finished, this, [this, run] {
    if (run == runs_) Finished();
  });
  thread_->start();
}

void FairnessDialog::Cancel() {
  if (thread_ != nullptr) cancel_ = true;
}

void FairnessDialog::Tick() {
  if (thread_ == nullptr) return;
  progress_bar_->setValue(progress_.load());
  if (clock_.elapsed() >= kProgressAfterMs) progress_row_->setVisible(true);
}

void FairnessDialog::Finished() {
  if (thread_ == nullptr) return;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  ticker_->stop();
  progress_row_->setVisible(false);
  run_->setEnabled(true);
  report_ = std::move(result_);
  result_.reset();
  ShowReport();
  if (!report_) verdict_->setText(QStringLiteral("Cancelled: no report."));
}

void FairnessDialog::ShowReport() {
  const FairnessReportData* r = Report();
  save_->setEnabled(r != nullptr);
  counts_->Show(r);
  skips_->Show(r);
  if (r == nullptr) {
    verdict_->setPalette(palette());
    verdict_->clear();
    meaning_->clear();
    details_->clear();
    for (int row = 0; row < kFairnessTests; ++row) {
      for (int c = 1; c < kColumns; ++c) table_->item(row, c)->setText(QString());
    }
    return;
  }
  verdict_->setText(Q(FairnessVerdict(*r)));
  QPalette palette = verdict_->palette();
  palette.setColor(QPalette::WindowText, r->differs ? QColor(170, 30, 20) : QColor(20, 100, 40));
  verdict_->setPalette(palette);
  meaning_->setText(Q(FairnessMeaning(*r)) +
                    QStringLiteral(" %1 draws, %2 to %3.")
                        .arg(Q(GroupedNumber(r->range.count)), Q(r->first_date), Q(r->last_date)));
  for (int row = 0; row < kFairnessTests; ++row) {
    const FairnessTestRow& t = r->tests[static_cast<std::size_t>(row)];
    table_->item(row, 1)->setText(QString::number(t.statistic, 'f', 2));
    table_->item(row, 2)->setText(t.df > 0 ? QString::number(t.df) : QString());
    table_->item(row, 3)->setText(Q(FairnessPText(t.p)));
    table_->item(row, kFoundBy)->setText(QString::fromLatin1(PMethodWords(t.method)));
    table_->item(row, kAfterHolm)->setText(Q(FairnessPText(t.holm)));
    QTableWidgetItem* verdict = table_->item(row, kVerdict);
    verdict->setText(t.differs ? QStringLiteral("differs") : QStringLiteral("fair"));
    QFont font = verdict->font();
    font.setBold(t.differs);
    verdict->setFont(font);
    verdict->setForeground(t.differs ? QColor(170, 30, 20) : palette.color(QPalette::Text));
  }
  details_->setPlainText(Q(FairnessReportText(*r)));
}

bool FairnessDialog::WaitUntilDone(int timeout_ms) {
  QElapsedTimer waited;
  waited.start();
  while (thread_ != nullptr && waited.elapsed() < timeout_ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (thread_ != nullptr && thread_->isFinished()) Finished();
    QThread::msleep(2);
  }
  return thread_ == nullptr;
}

QString FairnessDialog::Text() const {
  return report_ ? Q(FairnessReportText(*report_)) : QString();
}

QString FairnessDialog::VerdictText() const { return verdict_->text(); }

std::optional<std::string> FairnessDialog::SaveReport(const QString& path) const {
  if (!report_) return "there is no report yet";
  const QByteArray bytes = path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
                               ? QByteArray::fromStdString(FairnessReportText(*report_))
                               : FairnessReportHtml(*report_);
  return WriteOutputFile(path, bytes, PipeReader::kRequired);
}

void FairnessDialog::AskAndSave() {
  if (!report_) return;
  QString selected;
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save the Fairness Report"),
      QDir::home().filePath(QStringLiteral("fairness-report.html")),
      QStringLiteral("Web page with the pictures (*.html);;Text only (*.txt)"), &selected);
  if (path.isEmpty()) return;
  if (const auto why = SaveReport(path)) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save the Fairness Report"),
                    QStringLiteral("The report could not be saved to %1: %2.")
                        .arg(QDir::toNativeSeparators(path), Q(*why)),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

}  // namespace lk
