// Golden pictures: every window in a table of states, reached through the window family as a
// user reaches it, its canvas compared pixel for pixel with a committed PNG in tests/golden.
//
// On a difference the test writes <state>.actual.png and <state>.diff.png (differing pixels red
// on a dimmed copy of the golden picture) into the build tree's golden-out folder. To accept a
// deliberate change, rewrite the pictures with LK_WRITE_GOLDEN=1 (for example
// `LK_WRITE_GOLDEN=1 ctest -R GoldenPicture`) and look at every rewritten PNG before committing.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "core/draw_calendar.h"
#include "own_dates.h"
#include "qt/bundled_font.h"
#include "window_harness.h"

#ifndef LK_GOLDEN_OUT_DIR
#error "LK_GOLDEN_OUT_DIR must name the folder for actual and diff pictures"
#endif

namespace lk {
namespace {

// One user action on the topmost window.
struct Step {
  enum Kind { kMain, kButton, kMenu, kPress } kind;
  int a;      // button or command id, or the x of a press
  int b = 0;  // the y of a press
};

Step Main(int id) { return {Step::kMain, id}; }
Step Button(int id) { return {Step::kButton, id}; }
Step Menu(int id) { return {Step::kMenu, id}; }
Step Press(int x, int y) { return {Step::kPress, x, y}; }

// The steps of `parts` one after the other.
std::vector<Step> Seq(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (const std::vector<Step>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// `step` `times` times over.
std::vector<Step> Times(int times, Step step) { return std::vector<Step>(times, step); }

// A press on the Conjunction Analyzer's strip of number n.
Step ConjunctionPress(int n) { return Press(15 * n + 40, 200); }

// A press on the Patterns row of number n.
Step PatternsPress(int n) { return Press(300, 8 * n + 30); }

// A press at the middle of the entry grid's cell of number n (7 rows a column).
Step EntryPress(int n) { return Press(74 + 41 * ((n - 1) / 7), 160 + 39 * ((n - 1) % 7)); }

struct GoldenState {
  const char* name;  // also the PNG's file name
  int app_state;     // the state the steps end in
  std::vector<Step> steps;
  std::array<int, 5> ticket{};  // the random ticket to hold before the steps; zeros: leave it
};

// Failure messages name the state, not its bytes.
void PrintTo(const GoldenState& s, std::ostream* os) { *os << s.name; }

// The openers of the second-level windows, from the main window.
const std::vector<Step> kChartSelect{Main(1004)};
const std::vector<Step> kEntrySelect{Main(1006)};
const std::vector<Step> kGraphSelect{Main(1007)};

const std::vector<GoldenState>& States() {
  static const std::vector<GoldenState> states = {
      {"main-window", 0, {}},

      {"frequency-opened", 1, {Main(1000)}},
      {"frequency-draws-104", 1, {Main(1000), Button(718)}},
      {"frequency-draws-52", 1, {Main(1000), Button(719)}},
      {"frequency-draws-26", 1, {Main(1000), Button(720)}},
      {"frequency-draws-13", 1, {Main(1000), Button(721)}},
      {"frequency-draws-208-after-13", 1, {Main(1000), Button(721), Button(717)}},

      {"regression-opened-number-1", 2, {Main(1001)}},
      {"regression-number-21", 2, {Main(1001), Menu(621)}},
      {"regression-number-39", 2, {Main(1001), Button(1015)}},

      {"conjunction-opened-number-1", 3, {Main(1002)}},
      {"conjunction-draws-104-number-1", 3, {Main(1002), Button(718)}},
      {"conjunction-draws-52-number-1", 3, {Main(1002), Button(719)}},
      {"conjunction-draws-26-number-1", 3, {Main(1002), Button(720)}},
      {"conjunction-draws-13-number-1", 3, {Main(1002), Button(721)}},
      {"conjunction-click-number-21", 3, {Main(1002), ConjunctionPress(21)}},
      {"conjunction-click-number-39", 3, {Main(1002), ConjunctionPress(39)}},
      {"conjunction-draws-52-number-21", 3, {Main(1002), ConjunctionPress(21), Button(719)}},
      {"conjunction-draws-13-number-39", 3, {Main(1002), ConjunctionPress(39), Button(721)}},
      {"conjunction-press-outside-keeps-21-draws-26",
       3,
       {Main(1002), ConjunctionPress(21), Press(20, 200), Button(720)}},

      {"overdue-opened", 4, {Main(1003)}},

      {"chart-select-opened-last-draw", 5, kChartSelect},
      {"chart-select-first-draw", 5, Seq({kChartSelect, {Button(1025)}})},
      {"chart-select-go-back-200", 5, Seq({kChartSelect, {Menu(302)}})},
      {"chart-select-first-go-forward-100", 5, Seq({kChartSelect, {Button(1025), Menu(401)}})},
      {"chart-select-one-draw-back", 5, Seq({kChartSelect, {Button(1021)}})},
      {"chart-select-eight-draws-back", 5, Seq({kChartSelect, {Button(1023)}})},
      {"chart-select-go-back-200-after-chart-exit", 5,
       Seq({kChartSelect, {Menu(302), Button(1020), Button(1017)}})},

      {"frequency-chart-last-draw", 11, Seq({kChartSelect, {Button(1020)}})},
      {"frequency-chart-first-draw", 11, Seq({kChartSelect, {Button(1025), Button(1020)}})},
      {"frequency-chart-go-back-100-and-200", 11,
       Seq({kChartSelect, {Menu(301), Menu(302), Button(1020)}})},
      {"frequency-chart-first-go-forward-500", 11,
       Seq({kChartSelect, {Button(1025), Menu(403), Button(1020)}})},
      {"frequency-chart-eight-draws-back", 11, Seq({kChartSelect, {Button(1023), Button(1020)}})},

      {"patterns-opened-number-1", 6, {Main(1005)}},
      {"patterns-press-number-21", 6, {Main(1005), PatternsPress(21)}},
      {"patterns-press-number-39", 6, {Main(1005), PatternsPress(39)}},
      {"patterns-press-below-grid-keeps-21", 6, {Main(1005), PatternsPress(21), Press(300, 380)}},

      {"entry-select-opened-last-draw", 7, kEntrySelect},
      {"entry-select-next-draw", 7, Seq({kEntrySelect, {Button(1022)}})},
      {"entry-select-eight-draws-back", 7, Seq({kEntrySelect, {Button(1023)}})},
      {"entry-select-middle-row", 7, Seq({kEntrySelect, Times(13, Button(1023))})},
      {"entry-select-oldest-row", 7, Seq({kEntrySelect, Times(26, Button(1023))})},
      {"entry-select-oldest-then-last-entered", 7,
       Seq({kEntrySelect, Times(26, Button(1023)), {Button(1026)}})},
      {"entry-select-next-draw-after-entry-exit", 7,
       Seq({kEntrySelect, {Button(1022), Button(1020), EntryPress(1), Button(1017)}})},

      {"entry-newest-opened", 13, Seq({kEntrySelect, {Button(1020)}})},
      {"entry-newest-deselect-22", 13, Seq({kEntrySelect, {Button(1020), EntryPress(22)}})},
      {"entry-newest-deselect-22-select-7", 13,
       Seq({kEntrySelect, {Button(1020), EntryPress(22), EntryPress(7)}})},
      {"entry-newest-refuses-sixth-number", 13, Seq({kEntrySelect, {Button(1020), EntryPress(7)}})},
      {"entry-newest-deselect-22-press-off-grid", 13,
       Seq({kEntrySelect, {Button(1020), EntryPress(22), Press(53, 200), Press(100, 411)}})},
      {"entry-newest-deselect-and-reselect-22", 13,
       Seq({kEntrySelect, {Button(1020), EntryPress(22), EntryPress(22)}})},
      {"entry-next-draw-opened", 13, Seq({kEntrySelect, {Button(1022), Button(1020)}})},
      {"entry-next-draw-numbers-1-20-39", 13,
       Seq({kEntrySelect,
            {Button(1022), Button(1020), EntryPress(1), EntryPress(20), EntryPress(39)}})},
      {"entry-next-draw-valid-set", 13,
       Seq({kEntrySelect,
            {Button(1022), Button(1020), EntryPress(39), EntryPress(1), EntryPress(20),
             EntryPress(7), EntryPress(33)}})},
      {"entry-next-draw-valid-set-refuses-sixth", 13,
       Seq({kEntrySelect,
            {Button(1022), Button(1020), EntryPress(39), EntryPress(1), EntryPress(20),
             EntryPress(7), EntryPress(33), EntryPress(12)}})},
      {"entry-next-draw-number-1-press-empty-cell", 13,
       Seq({kEntrySelect, {Button(1022), Button(1020), EntryPress(1), Press(299, 410)}})},
      {"entry-oldest-row-opened", 13, Seq({kEntrySelect, Times(26, Button(1023)), {Button(1020)}})},

      {"graph-select-opened-first-draw", 8, kGraphSelect},
      {"graph-select-last-draw", 8, Seq({kGraphSelect, {Button(1026)}})},
      {"graph-select-go-forward-100-and-200", 8, Seq({kGraphSelect, {Menu(401), Menu(402)}})},
      {"graph-select-go-forward-300-back-100", 8,
       Seq({kGraphSelect, {Menu(401), Menu(402), Menu(301)}})},
      {"graph-select-one-draw-ahead", 8, Seq({kGraphSelect, {Button(1022)}})},
      {"graph-select-eight-draws-ahead", 8, Seq({kGraphSelect, {Button(1024)}})},
      {"graph-select-go-forward-500-after-graph-exit", 8,
       Seq({kGraphSelect, {Menu(403), Button(1020), Menu(621), Button(1017)}})},

      {"trend-graph-first-draw-number-1", 12, Seq({kGraphSelect, {Button(1020)}})},
      {"trend-graph-first-draw-number-21", 12, Seq({kGraphSelect, {Button(1020), Menu(621)}})},
      {"trend-graph-first-draw-number-39", 12, Seq({kGraphSelect, {Button(1020), Button(1015)}})},
      {"trend-graph-draw-300-number-1", 12,
       Seq({kGraphSelect, {Menu(401), Menu(402), Button(1020)}})},
      {"trend-graph-draw-300-number-21", 12,
       Seq({kGraphSelect, {Menu(401), Menu(402), Button(1020), Menu(621)}})},
      {"trend-graph-last-draw-number-1", 12, Seq({kGraphSelect, {Button(1026), Button(1020)}})},
      {"trend-graph-draw-8-number-2", 12,
       Seq({kGraphSelect, {Button(1024), Button(1020), Button(1016)}})},

      {"skip-table-opened-number-1", 9, {Main(1008)}},
      {"skip-table-number-21", 9, {Main(1008), Menu(621)}},
      {"skip-table-number-39", 9, {Main(1008), Button(1015)}},
      {"skip-table-number-2", 9, {Main(1008), Button(1016)}},
      {"skip-table-draws-104-number-1", 9, {Main(1008), Menu(102)}},
      {"skip-table-draws-52-number-1", 9, {Main(1008), Menu(103)}},
      {"skip-table-draws-26-number-1", 9, {Main(1008), Menu(104)}},
      {"skip-table-draws-13-number-1", 9, {Main(1008), Menu(105)}},
      {"skip-table-since-1991-number-1", 9, {Main(1008), Menu(106)}},
      {"skip-table-since-1991-number-21", 9, {Main(1008), Menu(621), Menu(106)}},
      {"skip-table-draws-13-number-39", 9, {Main(1008), Menu(639), Menu(105)}},

      // The ticket is drawn from the clock at start-up: the one thing a user cannot fix.
      {"random-ticket-7-10-18-23-39", 10, {Main(1009)}, {39, 7, 10, 23, 18}},
      {"random-ticket-4-5-6-16-25", 10, {Main(1009)}, {25, 4, 16, 6, 5}},
  };
  return states;
}

QString GoldenPath(const std::string& name) {
  return QDir(qEnvironmentVariable("LK_SOURCE_DIR"))
      .filePath(QStringLiteral("tests/golden/%1.png").arg(QString::fromStdString(name)));
}

QString OutPath(const std::string& name, const char* kind) {
  return QDir(QStringLiteral(LK_GOLDEN_OUT_DIR))
      .filePath(QStringLiteral("%1.%2.png").arg(QString::fromStdString(name), kind));
}

// Pixels of `actual` that differ from `golden` (same size, both RGB32), and a picture of them:
// red where they differ, elsewhere a washed-out copy of the golden picture.
int Compare(const QImage& golden, const QImage& actual, QImage& diff) {
  diff = QImage(golden.size(), QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < golden.height(); ++y) {
    const auto* g = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
    const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
    for (int x = 0; x < golden.width(); ++x) {
      if ((g[x] & 0xFFFFFF) != (a[x] & 0xFFFFFF)) {
        ++differing;
        d[x] = qRgb(255, 0, 0);
      } else {
        d[x] = qRgb(160 + qRed(g[x]) / 3, 160 + qGreen(g[x]) / 3, 160 + qBlue(g[x]) / 3);
      }
    }
  }
  return differing;
}

class GoldenPictureTest : public WindowHarness, public ::testing::WithParamInterface<GoldenState> {
 protected:
  // Runs one step and its paints; false when the window offers no such control.
  bool Run(const Step& step) {
    bool done = true;
    switch (step.kind) {
      case Step::kMain:
        done = OpenFromMain(step.a);
        break;
      case Step::kButton:
        done = ClickButton(step.a);
        break;
      case Step::kMenu:
        done = MenuCommand(step.a);
        break;
      case Step::kPress:
        LeftPress(step.a, step.b);
        break;
    }
    ProcessPaints();
    return done;
  }
  // Runs the steps of `s` and compares the topmost window with its picture.
  void Check(const GoldenState& s);
};

// A test's name: the state's, with underscores for dashes.
std::string TestName(const ::testing::TestParamInfo<GoldenState>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

TEST_P(GoldenPictureTest, CanvasMatchesItsPicture) { Check(GetParam()); }

void GoldenPictureTest::Check(const GoldenState& s) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LK_SOURCE_DIR")) << "LK_SOURCE_DIR is not set";
  if (s.ticket[0] != 0) State().RandomNumbers = s.ticket;
  for (std::size_t i = 0; i < s.steps.size(); ++i) {
    ASSERT_TRUE(Run(s.steps[i])) << "step " << i + 1 << " found no control " << s.steps[i].a;
  }
  ASSERT_EQ(static_cast<int>(State().AppState), s.app_state) << "the steps end in another window";
  const QImage actual = CanvasImage(TopCanvas());
  const QString golden_path = GoldenPath(s.name);

  if (qEnvironmentVariable("LK_WRITE_GOLDEN") == QLatin1String("1")) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(golden_path).path()));
    ASSERT_TRUE(actual.save(golden_path, "PNG", 0)) << golden_path.toStdString();
    QImage reread(golden_path);
    QImage diff;
    ASSERT_EQ(reread.size(), actual.size());
    ASSERT_EQ(Compare(reread.convertToFormat(QImage::Format_RGB32), actual, diff), 0)
        << "the written picture does not read back the same";
    GTEST_SKIP() << "wrote " << golden_path.toStdString();
  }

  const QString actual_path = OutPath(s.name, "actual");
  const QString diff_path = OutPath(s.name, "diff");
  QFile::remove(actual_path);
  QFile::remove(diff_path);
  const QImage read(golden_path);
  if (read.isNull() || read.size() != actual.size()) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(LK_GOLDEN_OUT_DIR)));
    actual.save(actual_path, "PNG");
    FAIL() << (read.isNull() ? "no readable golden picture " : "golden picture of another size ")
           << golden_path.toStdString() << "; the window shows " << actual_path.toStdString()
           << " (LK_WRITE_GOLDEN=1 writes the pictures)";
  }
  QImage diff;
  const int differing = Compare(read.convertToFormat(QImage::Format_RGB32), actual, diff);
  if (differing != 0) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(LK_GOLDEN_OUT_DIR)));
    actual.save(actual_path, "PNG");
    diff.save(diff_path, "PNG");
    ADD_FAILURE() << differing << " pixels differ from " << golden_path.toStdString()
                  << "\n  actual: " << actual_path.toStdString()
                  << "\n  diff:   " << diff_path.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, GoldenPictureTest, ::testing::ValuesIn(States()), TestName);

// A game with its own draw dates: its draw days changed over the years, and one day held two.
const DrawStore& OwnDatesHistory() {
  static const DrawStore store =
      testing_dates::OwnDatedStore(testing_dates::ChangingScheduleDates());
  return store;
}

// From the first draw to draw `index` of the own-dates history with the cursor commands.
std::vector<Step> ForwardTo(int index) {
  std::vector<Step> steps = {Button(1025)};
  steps.insert(steps.end(), static_cast<std::size_t>(index / 100), Menu(401));
  const int rest = index % 100;
  steps.insert(steps.end(), static_cast<std::size_t>(rest / 8), Button(1024));
  steps.insert(steps.end(), static_cast<std::size_t>(rest % 8), Button(1022));
  return steps;
}

int FirstDrawOn(CivilDate day) { return DrawCalendar(OwnDatesHistory()).Find(day).index; }

const std::vector<GoldenState>& OwnDatesStates() {
  static const std::vector<GoldenState> states = {
      {"own-dates-chart-select-newest", 5, kChartSelect},
      {"own-dates-chart-select-first", 5, Seq({kChartSelect, {Button(1025)}})},
      {"own-dates-graph-select-middle", 8, Seq({kGraphSelect, Times(4, Menu(404))})},
      {"own-dates-chart-select-days-change", 5,
       Seq({kChartSelect, ForwardTo(FirstDrawOn({1997, 1, 3}))})},
      {"own-dates-chart-select-second-of-two", 5,
       Seq({kChartSelect, ForwardTo(FirstDrawOn({2010, 5, 15}) + 1)})},
      {"own-dates-entry-select-next-draw", 7, Seq({kEntrySelect, {Button(1022)}})},
      {"own-dates-entry-next-draw-opened", 13, Seq({kEntrySelect, {Button(1022), Button(1020)}})},
      {"own-dates-frequency-chart-newest", 11, Seq({kChartSelect, {Button(1020)}})},
      {"own-dates-trend-graph-first-draw", 12, Seq({kGraphSelect, {Button(1020)}})},
      {"own-dates-skip-table-since-the-first", 9, {Main(1008), Menu(106)}},
  };
  return states;
}

class OwnDatesGoldenTest : public GoldenPictureTest {
 protected:
  void SetUp() override { Rebuild(OwnDatesHistory()); }
};

TEST_P(OwnDatesGoldenTest, CanvasMatchesItsPicture) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(OwnDates, OwnDatesGoldenTest, ::testing::ValuesIn(OwnDatesStates()),
                         TestName);

}  // namespace
}  // namespace lk
