// Tests of the built-in draw history: every figure the views show on it, each computed here
// from the store's own reading of the block by the views' formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/draw_store.h"
#include "ui/draws_window.h"

namespace lk {
namespace {

using Counts = std::array<int, 40>;  // indexed by number 1..39
using Numbers = std::vector<int>;

class BuiltinHistoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = new DrawStore(DrawStore::Builtin());
    recent_ = new RecentDrawTable(store_->BuildRecentDraws());
  }
  static void TearDownTestSuite() {
    delete recent_;
    delete store_;
  }
  static const DrawRecord& Row(int k) { return (*recent_)[static_cast<std::size_t>(k)]; }

  static DrawStore* store_;
  static RecentDrawTable* recent_;
};
DrawStore* BuiltinHistoryTest::store_ = nullptr;
RecentDrawTable* BuiltinHistoryTest::recent_ = nullptr;

DrawRecord Record(int a, int b, int c, int d, int e) {
  return DrawRecord{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                     static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d),
                     static_cast<std::uint8_t>(e)}};
}

// Numbers 1..39 whose count equals `value`.
Numbers NumbersWith(const Counts& counts, int value) {
  Numbers out;
  for (int n = 1; n <= 39; ++n)
    if (counts[static_cast<std::size_t>(n)] == value) out.push_back(n);
  return out;
}

// Counts of every number over RecentDraws rows first..last.
Counts RowCounts(const RecentDrawTable& rows, int first, int last) {
  Counts counts{};
  for (int k = first; k <= last; ++k)
    for (int j = 1; j <= 5; ++j) ++counts[static_cast<std::size_t>(rows[k].At(j))];
  return counts;
}

// ---- layout and the named records ----------------------------------------------------------

TEST_F(BuiltinHistoryTest, HeaderRingAndArchiveAgree) {
  const auto block = BuiltinDrawBlock();
  ASSERT_EQ(block.size(), 4056u);
  EXPECT_EQ(block[1045], 0) << "pad byte";
  EXPECT_EQ(store_->RingPosition(), 186);
  EXPECT_EQ(store_->RingPasses(), 2);
  EXPECT_EQ(store_->TotalDraws(), 602);
  EXPECT_EQ(store_->HeaderBytes(), (std::array<std::uint8_t, 3>{200, 0, 0}));
  ASSERT_EQ(store_->Archive().size(), 602u);
  for (int i = 0; i < 602; ++i) EXPECT_TRUE(IsValidDraw(store_->DrawArchive(i))) << "record " << i;
  // Ring slot m places before the newest, wrapping from 1 to 208, holds archive 601 - m.
  for (int m = 0; m < kRingSlots; ++m) {
    int slot = 186 - m;
    if (slot < 1) slot += kRingSlots;
    EXPECT_EQ(store_->DrawRing(slot), store_->DrawArchive(601 - m)) << "slot " << slot;
  }
  for (int k = 1; k <= kRingSlots; ++k)
    EXPECT_EQ(Row(k), store_->DrawArchive(393 + k)) << "RecentDraws row " << k;
  EXPECT_EQ(Row(kNewDrawRow), DrawRecord{});
}

TEST_F(BuiltinHistoryTest, NamedRecords) {
  struct Case {
    const char* where;
    const DrawRecord& got;
    DrawRecord want;
  };
  const Case cases[] = {
      {"archive 0", store_->DrawArchive(0), Record(6, 10, 23, 24, 30)},
      {"archive 601", store_->DrawArchive(601), Record(5, 19, 22, 32, 38)},
      {"archive 394", store_->DrawArchive(394), Record(10, 16, 23, 31, 35)},
      {"ring slot 186", store_->DrawRing(186), Record(5, 19, 22, 32, 38)},
      {"ring slot 187", store_->DrawRing(187), Record(10, 16, 23, 31, 35)},
      {"ring slot 208", store_->DrawRing(208), Record(6, 18, 23, 37, 38)},
      {"ring slot 1", store_->DrawRing(1), Record(10, 21, 25, 28, 35)},
      {"archive 415", store_->DrawArchive(415), Record(6, 18, 23, 37, 38)},
      {"archive 416", store_->DrawArchive(416), Record(10, 21, 25, 28, 35)},
      {"row 1", Row(1), Record(10, 16, 23, 31, 35)},
      {"row 22", Row(22), Record(6, 18, 23, 37, 38)},
      {"row 23", Row(23), Record(10, 21, 25, 28, 35)},
      {"row 208", Row(208), Record(5, 19, 22, 32, 38)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.where;
}

// ---- Frequency Analyzer --------------------------------------------------------------------

struct FrequencyCase {
  int selector;
  int count_max, count_min, scale, label_step;
  Numbers at_max, at_min;  // checked when not empty: exactly these numbers
};

class BuiltinFrequencyTest : public BuiltinHistoryTest,
                             public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(BuiltinFrequencyTest, MatchTheChart) {
  const FrequencyCase& c = GetParam();
  Counts counts = RowCounts(*recent_, FindDrawsWindow(c.selector)->start_row, 208);
  int count_max = 1, count_min = 32000;
  for (int n = 1; n <= 39; ++n) {
    if (counts[static_cast<std::size_t>(n)] > count_max)
      count_max = counts[static_cast<std::size_t>(n)];
    if (counts[static_cast<std::size_t>(n)] < count_min)
      count_min = counts[static_cast<std::size_t>(n)];
  }
  EXPECT_EQ(count_max, c.count_max);
  EXPECT_EQ(count_min, c.count_min);
  int scale = static_cast<int>(331.0 / (count_max - count_min));
  if (scale == 0) scale = 1;
  EXPECT_EQ(scale, c.scale);
  EXPECT_EQ(static_cast<int>(16.0 / scale) + 1, c.label_step);
  if (!c.at_max.empty()) {
    EXPECT_EQ(NumbersWith(counts, count_max), c.at_max);
  }
  if (!c.at_min.empty()) {
    EXPECT_EQ(NumbersWith(counts, count_min), c.at_min);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BuiltinFrequencyTest,
    ::testing::Values(FrequencyCase{1, 41, 17, 13, 2, {21}, {19}},
                      FrequencyCase{2, 23, 7, 20, 1, {}, {}},
                      FrequencyCase{3, 14, 2, 27, 1, {}, {}}, FrequencyCase{4, 7, 1, 55, 1, {}, {}},
                      FrequencyCase{5, 5, 0, 66, 1, {}, {2, 4, 13, 23, 24, 26}}));

// ---- Regression Analyzer, tested number 1 --------------------------------------------------

// Fixed-point text with d decimals, half away from zero, a negative zero keeping its sign.
std::string RealText(double x, int d) {
  const double scale = std::pow(10.0, d);
  const long long v = static_cast<long long>(std::floor(std::fabs(x) * scale + 0.5));
  const long long unit = static_cast<long long>(scale);
  std::string frac = std::to_string(v % unit);
  frac.insert(0, static_cast<std::size_t>(d) - frac.size(), '0');
  return (x < 0 ? "-" : "") + std::to_string(v / unit) + "." + frac;
}

struct RegressionCase {
  int window;
  int drawn;
  std::string factor, correlation, percent, frequency;
  int left_y;  // the fitted line's left end; its right end is pinned at the row's base
};

class BuiltinRegressionTest : public BuiltinHistoryTest,
                              public ::testing::WithParamInterface<RegressionCase> {};

TEST_P(BuiltinRegressionTest, MatchTheWorkedTable) {
  const RegressionCase& c = GetParam();
  const int s = FindDrawsWindow(c.window)->start_row;
  const int n = FindDrawsWindow(c.window)->size;
  int ksum = 0, drawn = 0;
  for (int k = 1; k <= n; ++k) ksum += k;
  for (int i = s; i <= 208; ++i) drawn += Row(i).Contains(1) ? 1 : 0;
  const double xbar = static_cast<double>(ksum) / n;
  const double ybar = static_cast<double>(drawn) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (int i = s; i <= 208; ++i) {
    const double k = i - s + 1, y = Row(i).Contains(1) ? 1 : 0;
    sxy = sxy + (k - xbar) * (y - ybar);
    sxx = sxx + (k - xbar) * (k - xbar);
    syy = syy + (y - ybar) * (y - ybar);
  }
  const double b = sxy / sxx;
  const double a = ybar - b * xbar;
  const double sx = std::sqrt(sxx / n), sy = std::sqrt(syy / n);
  ASSERT_NE(sy, 0.0);
  const double r = ((sxy / n) / sx) / sy;
  const double e = n * b + a;
  const int base = 365 - 34 * (c.window + 1);
  const int rise = static_cast<int>(e * 270) - static_cast<int>(a * 270);

  EXPECT_EQ(drawn, c.drawn);
  EXPECT_EQ(RealText(((e - a) / n) * 1000, 2), c.factor);
  EXPECT_EQ(RealText(r, 4), c.correlation);
  EXPECT_EQ(RealText((r * r) * 100, 3), c.percent);
  EXPECT_EQ(RealText(ybar * 100, 2), c.frequency);
  EXPECT_EQ(base + rise, c.left_y);
}

INSTANTIATE_TEST_SUITE_P(
    NumberOne, BuiltinRegressionTest,
    ::testing::Values(RegressionCase{1, 31, "-0.25", "-0.0417", "0.174", "14.90", 283},
                      RegressionCase{2, 13, "0.73", "0.0663", "0.440", "12.50", 283},
                      RegressionCase{3, 8, "-0.17", "-0.0071", "0.005", "15.38", 227},
                      RegressionCase{4, 3, "4.44", "0.1043", "1.089", "11.54", 227},
                      RegressionCase{5, 2, "10.99", "0.1140", "1.299", "15.38", 200}));

// ---- Conjunction Analyzer, tested number 1 -------------------------------------------------

// Numbers 2..39 other than `except`.
Numbers OthersThanOneAnd(const Numbers& except) {
  Numbers out;
  for (int n = 2; n <= 39; ++n)
    if (std::find(except.begin(), except.end(), n) == except.end()) out.push_back(n);
  return out;
}

TEST_F(BuiltinHistoryTest, PartnersOfNumberOne) {
  struct Case {
    int selector;
    int drawn;
    int max, scale;
    Numbers at_max, at_zero;
  };
  const Numbers ones13 = {8, 11, 21, 29, 32, 35, 36, 38};
  const Case cases[] = {
      {1, 31, 8, 39, {21}, {18, 33, 34}},
      {5, 2, 1, 317, ones13, OthersThanOneAnd(ones13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.selector));
    Counts partners{};
    for (int i = FindDrawsWindow(c.selector)->start_row; i <= 208; ++i)
      if (Row(i).Contains(1))
        for (int j = 1; j <= 5; ++j) ++partners[static_cast<std::size_t>(Row(i).At(j))];
    const int drawn = partners[1];
    partners[1] = 0;
    int max = 1, min = 32000;
    for (int n = 2; n <= 39; ++n) {
      max = std::max(max, partners[static_cast<std::size_t>(n)]);
      min = std::min(min, partners[static_cast<std::size_t>(n)]);
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(max, c.max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(static_cast<int>(317 / (max - min)), c.scale);
    EXPECT_EQ(NumbersWith(partners, max), c.at_max);
    Numbers at_zero = NumbersWith(partners, 0);
    at_zero.erase(std::remove(at_zero.begin(), at_zero.end(), 1), at_zero.end());
    EXPECT_EQ(at_zero, c.at_zero);
  }
}

// ---- 'OVERDUE' Chart -----------------------------------------------------------------------

TEST_F(BuiltinHistoryTest, OverdueRatings) {
  std::array<double, 40> rating{};
  const double k = 1.0 / 195;
  for (int w = 1; w <= 5; ++w) {
    const Counts counts =
        RowCounts(*recent_, FindDrawsWindow(w)->start_row, FindDrawsWindow(w + 1)->start_row - 1);
    const double d = FindDrawsWindow(w)->half;
    for (int n = 1; n <= 39; ++n)
      rating[static_cast<std::size_t>(n)] -= w * ((counts[static_cast<std::size_t>(n)] / d) - k);
  }
  double min = 0, max = -200;
  for (int n = 1; n <= 39; ++n) {
    min = std::min(min, rating[static_cast<std::size_t>(n)]);
    max = std::max(max, rating[static_cast<std::size_t>(n)]);
  }
  ASSERT_LT(min, 0);
  max -= min;
  for (int n = 1; n <= 39; ++n) rating[static_cast<std::size_t>(n)] -= min;
  const int scale = static_cast<int>(331 / max);
  EXPECT_EQ(scale, 83);
  EXPECT_NEAR(max, 3.985, 0.002);

  Numbers hottest, coldest;  // ties judged far below one draw's weight of 1/728
  for (int n = 1; n <= 39; ++n) {
    if (rating[static_cast<std::size_t>(n)] < 1e-9) hottest.push_back(n);
    if (rating[static_cast<std::size_t>(n)] > max - 1e-9) coldest.push_back(n);
  }
  EXPECT_EQ(hottest, Numbers{38});
  EXPECT_EQ(coldest, Numbers{2});

  const double bar_factor = scale * 0.25;
  struct Bar {
    int number, height;
  };
  for (const Bar& bar :
       {Bar{38, 0}, Bar{35, 4}, Bar{31, 12}, Bar{1, 172}, Bar{13, 320}, Bar{2, 328}}) {
    EXPECT_EQ(4 * static_cast<int>(rating[static_cast<std::size_t>(bar.number)] * bar_factor),
              bar.height)
        << "number " << bar.number;
  }
}

// ---- Skipping Habit Table ------------------------------------------------------------------

// SkipCounts of `number` over the last `stretch` draws of the archive, with the open run.
std::array<int, 100> CountSkips(const DrawStore& store, int number, int stretch) {
  std::array<int, 100> cells{};
  const int last = store.TotalDraws() - 1;
  int prev = 0;
  for (int i = 0; i <= last; ++i) {
    if (!store.DrawArchive(i).Contains(number)) continue;
    const int run = i - prev;
    prev = i + 1;
    if (i > last - stretch) ++cells[static_cast<std::size_t>(std::min(run, 99))];
  }
  if (prev < last + 1) ++cells[static_cast<std::size_t>(std::min(last + 1 - prev, 99))];
  return cells;
}

TEST_F(BuiltinHistoryTest, SkipTables) {
  struct Cell {
    int row, column, count;
  };
  struct Case {
    int number, stretch;
    std::vector<Cell> cells;
    int total;        // sum of all cells, or -1 when not stated
    bool only_these;  // every other cell empty
  };
  const Case cases[] = {
      {1, 13, {{0, 3, 2}, {1, 3, 1}}, 3, true},
      {1, 208, {{0, 0, 4}, {1, 3, 3}, {2, 0, 1}}, 32, false},
      {6, 602, {{0, 0, 4}, {3, 6, 1}}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("number " + std::to_string(c.number) + " over " + std::to_string(c.stretch));
    const std::array<int, 100> got = CountSkips(*store_, c.number, c.stretch);
    std::array<int, 100> want_only{};
    for (const Cell& cell : c.cells) {
      const std::size_t i = static_cast<std::size_t>(10 * cell.row + cell.column);
      EXPECT_EQ(got[i], cell.count) << "cell (" << cell.row << ", " << cell.column << ")";
      want_only[i] = cell.count;
    }
    int total = 0;
    for (int v : got) total += v;
    if (c.total >= 0) {
      EXPECT_EQ(total, c.total);
    }
    if (c.only_these) {
      EXPECT_EQ(got, want_only);
    }
  }
  // One of the runs of 0 for number 6 is the first draw's own, and only that one: 6 is not
  // drawn again at once.
  EXPECT_TRUE(store_->DrawArchive(0).Contains(6));
  EXPECT_FALSE(store_->DrawArchive(1).Contains(6));
}

// ---- Frequency Chart and Trend Graph over the archive --------------------------------------

TEST_F(BuiltinHistoryTest, WholeHistoryCountsRangeFrom53To98) {
  Counts counts{};
  for (int i = 0; i < store_->TotalDraws(); ++i)
    for (int j = 1; j <= 5; ++j) ++counts[static_cast<std::size_t>(store_->DrawArchive(i).At(j))];
  int count_max = 1, count_min = 32000;
  for (int n = 1; n <= 39; ++n) {
    count_max = std::max(count_max, counts[static_cast<std::size_t>(n)]);
    count_min = std::min(count_min, counts[static_cast<std::size_t>(n)]);
  }
  EXPECT_EQ(count_min, 53);
  EXPECT_EQ(count_max, 98);
  const double scale = 331.0 / (count_max - count_min);
  EXPECT_EQ(static_cast<int>(16 / scale) + 1, 3) << "label step";
}

TEST_F(BuiltinHistoryTest, TrendOfSevenFromTheFirstDraw) {
  int drawn = 0, x = 7;
  double level = 220.0;
  for (int i = 0; i < 600; ++i) {
    const bool hit = store_->DrawArchive(i).Contains(7);
    drawn += hit ? 1 : 0;
    ++x;
    level = level + (hit ? -6.8 : 1.0);
  }
  EXPECT_EQ(drawn, 87);
  EXPECT_EQ(x, 607);
  EXPECT_EQ(static_cast<int>(level), 141);
}

}  // namespace
}  // namespace lk
