// Tests of the draw calendar: draw dates, their texts, the first weekday of a month and
// the month grid, against worked dates and against the standard library's calendar.
#include "core/draw_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace lk {
namespace {

namespace chr = std::chrono;

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct DrawDateCase {
  int index;
  const char* weekday;
  int year;
  int month;
  int day;
  std::string text;          // the short form
  std::size_t panel_length;  // the short form widened to at least 50
};

class DrawDateTest : public ::testing::TestWithParam<DrawDateCase> {};

TEST_P(DrawDateTest, DateAndTexts) {
  const DrawDateCase& c = GetParam();
  const DrawDay d = DrawDate(c.index);
  EXPECT_EQ(d.weekday, c.weekday);
  EXPECT_EQ(d.year, c.year);
  EXPECT_EQ(d.month, c.month);
  EXPECT_EQ(d.day, c.day);
  EXPECT_EQ(DrawDateText(c.index), c.text);

  // The graph form differs only by a second space after the weekday.
  std::string graph = c.text;
  graph.insert(std::string(c.weekday).size(), " ");
  EXPECT_EQ(GraphDateText(c.index), graph);

  const std::string panel = PanelDateText(c.index);
  ASSERT_EQ(panel.size(), c.panel_length);
  const std::size_t margin = (panel.size() - c.text.size()) / 2;
  EXPECT_EQ(panel, Spaces(static_cast<int>(margin)) + c.text + Spaces(static_cast<int>(margin)));
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DrawDateTest,
    ::testing::Values(DrawDateCase{0, "Friday", 1991, 5, 24, "Friday May 24, 1991", 51},
                      DrawDateCase{1, "Tuesday", 1991, 5, 28, "Tuesday May 28, 1991", 50},
                      DrawDateCase{2, "Friday", 1991, 5, 31, "Friday May 31, 1991", 51},
                      DrawDateCase{3, "Tuesday", 1991, 6, 4, "Tuesday June  4, 1991", 51},
                      DrawDateCase{63, "Tuesday", 1991, 12, 31, "Tuesday December 31, 1991", 51},
                      DrawDateCase{64, "Friday", 1992, 1, 3, "Friday January  3, 1992", 51},
                      DrawDateCase{80, "Friday", 1992, 2, 28, "Friday February 28, 1992", 50},
                      DrawDateCase{81, "Tuesday", 1992, 3, 3, "Tuesday March  3, 1992", 50},
                      DrawDateCase{394, "Friday", 1995, 3, 3, "Friday March  3, 1995", 51},
                      DrawDateCase{601, "Tuesday", 1997, 2, 25, "Tuesday February 25, 1997", 51},
                      DrawDateCase{602, "Friday", 1997, 2, 28, "Friday February 28, 1997", 50},
                      DrawDateCase{915, "Tuesday", 2000, 2, 29, "Tuesday February 29, 2000", 51},
                      DrawDateCase{916, "Friday", 2000, 3, 3, "Friday March  3, 2000", 51}));

TEST(DrawDate, MatchesTheCalendarForEveryDrawUpTo2100) {
  const chr::sys_days first = chr::sys_days{chr::year{1991} / chr::May / 24};
  const chr::sys_days limit = chr::sys_days{chr::year{2100} / chr::February / 28};
  int checked = 0;
  for (int index = 0;; ++index) {
    const chr::sys_days day = first + chr::days{7 * (index / 2) + 4 * (index % 2)};
    if (day > limit) break;
    const chr::year_month_day ymd{day};
    const DrawDay d = DrawDate(index);
    ASSERT_EQ(d.year, static_cast<int>(ymd.year())) << index;
    ASSERT_EQ(d.month, static_cast<int>(static_cast<unsigned>(ymd.month()))) << index;
    ASSERT_EQ(d.day, static_cast<int>(static_cast<unsigned>(ymd.day()))) << index;
    ASSERT_EQ(d.weekday, DayNames[chr::weekday{day}.c_encoding()]) << index;
    ++checked;
  }
  EXPECT_GT(checked, 11000);
}

TEST(DateCountText, PadsTheDateAndCountsDraws) {
  const std::pair<int, std::string> cases[] = {
      {0, "Friday May 24, 1991" + Spaces(10) + " (1 Draw)"},
      {1, "Tuesday May 28, 1991" + Spaces(9) + " (2 Draws)"},
      {601, "Tuesday February 25, 1997" + Spaces(4) + " (602 Draws)"},
      {602, "Friday February 28, 1997" + Spaces(5) + " (603 Draws)"},
  };
  for (const auto& [index, text] : cases) EXPECT_EQ(DateCountText(index), text) << index;
}

TEST(FirstWeekday, WorkedMonths) {
  struct Case {
    int year, month, weekday;
  };
  const Case cases[] = {{1991, 5, 4}, {1991, 9, 1}, {1997, 2, 7}, {2000, 3, 4},
                        {1992, 8, 7}, {2001, 1, 2}, {2100, 3, 2}, {2199, 12, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(FirstWeekday(c.year, c.month), c.weekday) << c.year << "-" << c.month;
}

TEST(FirstWeekday, MatchesTheCalendarFrom1901To2199) {
  for (int year = 1901; year <= 2199; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const chr::weekday w{chr::sys_days{chr::year{year} / chr::month{month} / 1}};
      ASSERT_EQ(FirstWeekday(year, static_cast<int>(month)), static_cast<int>(w.c_encoding()) + 1)
          << year << "-" << month;
    }
  }
}

TEST(GridMonthLength, LeapRule) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{1997, 2, 28}, {1996, 2, 29}, {2000, 2, 29}, {1900, 2, 28},
                        {2100, 2, 28}, {1991, 4, 30}, {1991, 5, 31}, {1992, 12, 31}};
  for (const Case& c : cases)
    EXPECT_EQ(GridMonthLength(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(MonthHeaderText, WidenedToAtLeastThirty) {
  const std::pair<std::pair<int, int>, std::string> cases[] = {
      {{1991, 5}, Spaces(11) + "May  1991" + Spaces(11)},
      {{1992, 6}, Spaces(10) + "June  1992" + Spaces(10)},
      {{1991, 9}, Spaces(8) + "September  1991" + Spaces(8)},
      {{1997, 2}, Spaces(8) + "February  1997" + Spaces(8)},
  };
  for (const auto& [ym, text] : cases)
    EXPECT_EQ(MonthHeaderText(ym.first, ym.second), text) << ym.first << "-" << ym.second;
  EXPECT_EQ(MonthHeaderText(1991, 5).size(), 31u);
}

std::string Cell(int day) { return day < 10 ? " " + std::to_string(day) : std::to_string(day); }

TEST(MonthGrid, February1997) {
  const MonthGridCells g = MonthGrid(1997, 2);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(g[0][j], "  ") << j;
  EXPECT_EQ(g[0][6], " 1");
  for (int j = 0; j < 6; ++j) EXPECT_EQ(g[4][j], Cell(23 + j)) << j;
  EXPECT_EQ(g[4][6], "  ");
  for (int j = 0; j < 7; ++j) EXPECT_EQ(g[5][j], "  ") << j;
}

TEST(MonthGrid, LastDaysReachRowSix) {
  const MonthGridCells august = MonthGrid(1992, 8);
  EXPECT_EQ(august[0][6], " 1");
  EXPECT_EQ(august[5][1], "31");
  EXPECT_EQ(august[5][2], "  ");
  const MonthGridCells february = MonthGrid(2000, 2);
  EXPECT_EQ(february[4][2], "29");  // the first is a Tuesday
  EXPECT_EQ(february[4][3], "  ");
}

TEST(MonthGrid, MatchesTheCalendarFrom1901To2199) {
  for (int year = 1901; year <= 2199; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const chr::year_month ym{chr::year{year}, chr::month{month}};
      const int first = static_cast<int>(chr::weekday{chr::sys_days{ym / 1}}.c_encoding());
      const int days = static_cast<int>(static_cast<unsigned>((ym / chr::last).day()));
      const MonthGridCells g = MonthGrid(year, static_cast<int>(month));
      for (int cell = 0; cell < 42; ++cell) {
        const int day = cell - first + 1;
        const std::string expected = day >= 1 && day <= days ? Cell(day) : "  ";
        ASSERT_EQ(g[cell / 7][cell % 7], expected) << year << "-" << month << " cell " << cell;
      }
    }
  }
}

TEST(CalendarNames, Tables) {
  EXPECT_STREQ(DayNames[0], "Sunday");
  EXPECT_STREQ(DayNames[2], "Tuesday");
  EXPECT_STREQ(DayNames[5], "Friday");
  EXPECT_STREQ(DayNames[6], "Saturday");
  EXPECT_STREQ(MonthNames[1], "January");
  EXPECT_STREQ(MonthNames[9], "September");
  EXPECT_STREQ(MonthNames[12], "December");
}

}  // namespace
}  // namespace lk
