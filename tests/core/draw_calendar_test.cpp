// Tests of the draw calendar: draw dates, their texts and the first weekday of a month,
// against worked dates and against the standard library's calendar.
#include "core/draw_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace lk {
namespace {

namespace chr = std::chrono;

// One worked draw; index counts from 0, the draw of Friday, May 24, 1991.
struct DrawDateCase {
  int index;
  const char* weekday;
  int year;
  int month;
  int day;
  // The day is padded to two places with a space, hence the two spaces in "June  4".
  std::string text;  // the short form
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
  // Inserting right after the weekday's letters turns "Friday May 24, 1991" into "Friday  May 24,
  // 1991".
  graph.insert(std::string(c.weekday).size(), " ");
  EXPECT_EQ(GraphDateText(c.index), graph);
}

// The rows sit where date arithmetic tends to slip: a year's end (63 to 64), the step over
// February 29, 1992 (80 to 81), a February without one (602), and a draw held on the leap day
// itself (915).
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DrawDateTest,
    ::testing::Values(DrawDateCase{0, "Friday", 1991, 5, 24, "Friday May 24, 1991"},
                      DrawDateCase{1, "Tuesday", 1991, 5, 28, "Tuesday May 28, 1991"},
                      DrawDateCase{2, "Friday", 1991, 5, 31, "Friday May 31, 1991"},
                      DrawDateCase{3, "Tuesday", 1991, 6, 4, "Tuesday June  4, 1991"},
                      DrawDateCase{63, "Tuesday", 1991, 12, 31, "Tuesday December 31, 1991"},
                      DrawDateCase{64, "Friday", 1992, 1, 3, "Friday January  3, 1992"},
                      DrawDateCase{80, "Friday", 1992, 2, 28, "Friday February 28, 1992"},
                      DrawDateCase{81, "Tuesday", 1992, 3, 3, "Tuesday March  3, 1992"},
                      DrawDateCase{394, "Friday", 1995, 3, 3, "Friday March  3, 1995"},
                      DrawDateCase{601, "Tuesday", 1997, 2, 25, "Tuesday February 25, 1997"},
                      DrawDateCase{602, "Friday", 1997, 2, 28, "Friday February 28, 1997"},
                      DrawDateCase{915, "Tuesday", 2000, 2, 29, "Tuesday February 29, 2000"},
                      DrawDateCase{916, "Friday", 2000, 3, 3, "Friday March  3, 2000"}));

TEST(DrawDate, MatchesTheCalendarForEveryDrawUpTo2100) {
  const chr::sys_days first = chr::sys_days{chr::year{1991} / chr::May / 24};
  // The comparison ends here because a plain every-fourth-year leap rule and the standard calendar
  // part on the next day.
  const chr::sys_days limit = chr::sys_days{chr::year{2100} / chr::February / 28};
  int checked = 0;
  for (int index = 0;; ++index) {
    // Even indexes are Fridays and odd ones the Tuesday four days later: index 3 gives 7 * 1 + 4 =
    // 11 days, which is June 4, 1991.
    const chr::sys_days day = first + chr::days{7 * (index / 2) + 4 * (index % 2)};
    if (day > limit) break;
    const chr::year_month_day ymd{day};
    const DrawDay d = DrawDate(index);
    ASSERT_EQ(d.year, static_cast<int>(ymd.year())) << index;
    ASSERT_EQ(d.month, static_cast<int>(static_cast<unsigned>(ymd.month()))) << index;
    ASSERT_EQ(d.day, static_cast<int>(static_cast<unsigned>(ymd.day()))) << index;
    // c_encoding counts from Sunday as 0, the same base as DayNames.
    ASSERT_EQ(d.weekday, DayNames[chr::weekday{day}.c_encoding()]) << index;
    ++checked;
  }
  // Guards against a loop that ends early and so proves little; the span holds roughly 11,350
  // draws.
  EXPECT_GT(checked, 11000);
}

// Weekdays here run from 1 for Sunday to 7 for Saturday: May 1, 1991 was a Wednesday, so 4.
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
      // The added 1 moves the library's Sunday-is-0 count to the Sunday-is-1 count of
      // FirstWeekday.
      ASSERT_EQ(FirstWeekday(year, static_cast<int>(month)), static_cast<int>(w.c_encoding()) + 1)
          << year << "-" << month;
    }
  }
}

// 1900 and 2100 are divisible by 100 but not by 400 and keep 28 days, while 2000 has 29.
TEST(GridMonthLength, LeapRule) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{1997, 2, 28}, {1996, 2, 29}, {2000, 2, 29}, {1900, 2, 28},
                        {2100, 2, 28}, {1991, 4, 30}, {1991, 5, 31}, {1992, 12, 31}};
  for (const Case& c : cases)
    EXPECT_EQ(GridMonthLength(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// DayNames is indexed from 0, MonthNames from 1, so a month number needs no shift.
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
