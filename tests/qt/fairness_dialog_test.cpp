// Tests of the fairness report's dialog and pictures: the range chosen in the dialog, a range
// without draws, Cancel with the progress shown, the window never waiting on the simulation,
// the verdict above everything else, the report saved as a web page or text (and a save that
// fails), and the pictures' colours where a count falls outside its band.
#include "qt/fairness_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/fairness_tests.h"
#include "qt/fairness_pictures.h"

namespace lk {
namespace {

QString Name() { return QStringLiteral("The draw history"); }

std::string Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// How many pixels of `image` have exactly `color`.
int Pixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xffffff) == (color & 0xffffff);
  }
  return n;
}

TEST(FairnessDialog, OpensOnTheWholeHistoryAndShowsTheVerdictFirst) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  ASSERT_NE(dialog.Report(), nullptr);
  EXPECT_EQ(dialog.Report()->range.first, 0);
  EXPECT_EQ(dialog.Report()->range.count, store.TotalDraws());
  EXPECT_EQ(dialog.Report()->sims, kDefaultFairnessSims);
  EXPECT_EQ(dialog.VerdictText().toStdString(), FairnessVerdict(*dialog.Report()));
  // Fits a 1024 x 768 screen, the verdict the first thing under the controls.
  dialog.show();
  EXPECT_LE(dialog.width(), 1024);
  EXPECT_LE(dialog.height(), 768);
  int verdict_bottom = -1;
  int lowest_other_top = dialog.height();
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->text() == dialog.VerdictText()) {
      verdict_bottom = label->mapTo(&dialog, QPoint(0, label->height())).y();
    }
  }
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text().contains(QStringLiteral("Save"))) {
      lowest_other_top = button->mapTo(&dialog, QPoint(0, 0)).y();
    }
  }
  ASSERT_GT(verdict_bottom, 0);
  EXPECT_LT(verdict_bottom, 150);
  EXPECT_LT(verdict_bottom, lowest_other_top);
}

TEST(FairnessDialog, TestsTheRangeChosenInIt) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  dialog.ChooseRange({RangeChoice::Kind::kLast, 100, {}, {}});
  dialog.ChooseSimulation(199, 5);
  dialog.Run();
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  ASSERT_NE(dialog.Report(), nullptr);
  EXPECT_EQ(dialog.Report()->range.first, 502);
  EXPECT_EQ(dialog.Report()->range.count, 100);
  EXPECT_EQ(dialog.Report()->sims, 199);
  EXPECT_EQ(dialog.Report()->seed, 5u);
  // The same choice gives the report lottery-history makes of it, word for word.
  FairnessOptions options;
  options.sims = 199;
  options.seed = 5;
  const auto same = ComputeFairnessReport(store, {502, 100}, "The draw history", options);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(dialog.Text().toStdString(), FairnessReportText(*same));

  dialog.ChooseRange({RangeChoice::Kind::kDates, 0, CivilDate{1991, 5, 28}, CivilDate{1991, 6, 4}});
  dialog.Run();
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  ASSERT_NE(dialog.Report(), nullptr);
  EXPECT_EQ(dialog.Report()->range.first, 1);
  EXPECT_EQ(dialog.Report()->range.count, 3);
}

TEST(FairnessDialog, ARangeWithoutDrawsSaysSoAndRunsNothing) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  // Saturday to Monday: no draw.
  dialog.ChooseRange({RangeChoice::Kind::kDates, 0, CivilDate{1991, 6, 8}, CivilDate{1991, 6, 10}});
  dialog.Run();
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Report(), nullptr);
  EXPECT_TRUE(
      dialog.VerdictText().startsWith(QStringLiteral("Nothing to test: the history holds "
                                                     "no draws from 1991-06-08 to "
                                                     "1991-06-10")))
      << dialog.VerdictText().toStdString();
  EXPECT_TRUE(dialog.Text().isEmpty());
}

TEST(FairnessDialog, RunsOffTheWindowsThreadShowsProgressAndCancels) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  dialog.show();
  dialog.SetThreads(2);  // leaves the other tests their cores
  dialog.ChooseSimulation(kMaxFairnessSims, 1);
  dialog.Run();
  // Run returns at once: the simulation is someone else's work.
  EXPECT_TRUE(dialog.Running());
  auto* bar = dialog.findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.WaitUntilDone(900));
  // A million histories take far longer than this wait, however busy the machine: the bar
  // shows a part done, never the whole.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return bar->isVisibleTo(&dialog) && bar->value() > 0; }, 60000));
  EXPECT_LT(bar->value(), kMaxFairnessSims);
  dialog.Cancel();
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  EXPECT_EQ(dialog.Report(), nullptr);
  EXPECT_EQ(dialog.VerdictText(), QStringLiteral("Cancelled: no report."));
  EXPECT_FALSE(bar->isVisibleTo(&dialog));
}

TEST(FairnessDialog, ClosedWhileRunningStopsTheSimulation) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  dialog.show();
  dialog.SetThreads(2);  // leaves the other tests their cores
  dialog.ChooseSimulation(kMaxFairnessSims, 1);
  dialog.Run();
  ASSERT_TRUE(dialog.Running());
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  // Stopped, not finished: a million histories would have made a report.
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  EXPECT_EQ(dialog.Report(), nullptr);
}

TEST(FairnessDialog, EnterRunsInTheControlsAndClosesElsewhere) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QSpinBox* sims = nullptr;
  for (QSpinBox* box : dialog.findChildren<QSpinBox*>()) {
    if (box->maximum() == kMaxFairnessSims) sims = box;
  }
  ASSERT_NE(sims, nullptr);
  // In the number of draws or simulations, Enter tests the draws again.
  dialog.SetThreads(2);
  dialog.ChooseSimulation(kMaxFairnessSims, 1);
  sims->setFocus();
  QTest::keyClick(sims, Qt::Key_Return);
  EXPECT_TRUE(dialog.Running());
  EXPECT_TRUE(dialog.isVisible());
  dialog.Cancel();
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  // On the buttons, Enter closes the report.
  auto* close = dialog.findChild<QPushButton*>();
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("Close")) close = button;
  }
  close->setFocus();
  QTest::keyClick(close, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(FairnessDialog, SavesTheReportAsAWebPageOrAsText) {
  const DrawStore store = DrawStore::Builtin();
  FairnessDialog dialog(nullptr, store, Name());
  ASSERT_TRUE(dialog.WaitUntilDone(60000));
  ASSERT_NE(dialog.Report(), nullptr);
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("report.html"));
  ASSERT_FALSE(dialog.SaveReport(html));
  const std::string page = Read(html);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 80);
  EXPECT_NE(page.find("<h1>" + FairnessVerdict(*dialog.Report()) + "</h1>"), std::string::npos);
  std::size_t images = 0;
  for (std::size_t at = page.find("data:image/png;base64,"); at != std::string::npos;
       at = page.find("data:image/png;base64,", at + 1)) {
    ++images;
  }
  EXPECT_EQ(images, 2u);
  // The text, escaped for the page: its quotes come as &quot;.
  EXPECT_NE(page.find("Fairness report: The draw history, 602 draws"), std::string::npos);

  const QString text = dir.filePath(QStringLiteral("report.txt"));
  ASSERT_FALSE(dialog.SaveReport(text));
  EXPECT_EQ(Read(text), dialog.Text().toStdString());

  // A folder that is not there, and a pipe nobody reads: said at once, nothing left behind.
  const auto missing = dialog.SaveReport(dir.filePath(QStringLiteral("no/such/report.html")));
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->empty());
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_TRUE(dialog.SaveReport(fifo).has_value());
}

TEST(FairnessPictureImage, PaintsACountOutsideItsBandRed) {
  // Twice the draws of the same five numbers among fair ones: five counts far above the band.
  const DrawStore builtin = DrawStore::Builtin();
  std::vector<DrawRecord> draws = builtin.Archive();
  for (std::size_t i = 0; i < draws.size(); i += 3) draws[i] = DrawRecord{{3, 9, 14, 22, 31}};
  const DrawStore rigged = std::get<DrawStore>(DrawStore::FromDraws(draws, builtin.HeaderBytes()));
  FairnessOptions options;
  options.sims = 19;
  const auto far = ComputeFairnessReport(rigged, {0, rigged.TotalDraws()}, "h", options);
  ASSERT_TRUE(far.has_value());
  const QRgb red = qRgb(200, 60, 50);
  const QRgb band = qRgb(200, 230, 200);
  const QImage image = FairnessPictureImage(FairnessPicture::kCounts, *far);
  EXPECT_EQ(image.size(), QSize(640, 320));
  EXPECT_GT(Pixels(image, red), 500);
  EXPECT_GT(Pixels(image, band), 500);

  // The even history of the same size: every count in the band, nothing red.
  std::vector<DrawRecord> even(draws.size());
  for (std::size_t k = 0; k < even.size(); ++k) {
    std::array<int, 5> n{};
    for (int j = 0; j < 5; ++j)
      n[static_cast<std::size_t>(j)] = static_cast<int>((k * 5 + j) % 39) + 1;
    std::sort(n.begin(), n.end());
    for (int j = 0; j < 5; ++j)
      even[k].numbers[static_cast<std::size_t>(j)] =
          static_cast<std::uint8_t>(n[static_cast<std::size_t>(j)]);
  }
  const DrawStore level = std::get<DrawStore>(DrawStore::FromDraws(even, builtin.HeaderBytes()));
  const auto near = ComputeFairnessReport(level, {0, level.TotalDraws()}, "h", options);
  ASSERT_TRUE(near.has_value());
  EXPECT_EQ(Pixels(FairnessPictureImage(FairnessPicture::kCounts, *near), red), 0);

  // The skips beside the geometric law's line.
  const QImage skips = FairnessPictureImage(FairnessPicture::kSkips, *far);
  EXPECT_GT(Pixels(skips, qRgb(70, 110, 170)), 500);
  EXPECT_GT(Pixels(skips, qRgb(20, 120, 40)), 50);
}

}  // namespace
}  // namespace lk
