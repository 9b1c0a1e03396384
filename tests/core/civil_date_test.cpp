/*
 * Walks the supported range day by day to show that dates, day numbers and weekdays agree. Single
 * known days then anchor what the walk cannot see, such as a weekday shifted equally throughout.
 * Parsing is held to zero-padded days that exist.
 */
#include "core/civil_date.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

TEST(CivilDateTest, DayNumbersRoundTripOverTheWholeRange) {
  const int first = DayNumber(kFirstCivilDate);
  const int last = DayNumber(kLastCivilDate);
  // Starting one day early gives the first pass a date and weekday to compare with.
  CivilDate previous = DateOfDayNumber(first - 1);
  for (int n = first; n <= last; ++n) {
    const CivilDate d = DateOfDayNumber(n);
    ASSERT_TRUE(IsRealDate(d)) << n;
    ASSERT_EQ(DayNumber(d), n);
    ASSERT_LT(previous, d);
    ASSERT_EQ(WeekdayOf(d), (WeekdayOf(previous) + 1) % 7);
    previous = d;
  }
  // That step gives 74 years; less 2100 it leaves 73 leap days.
  EXPECT_EQ(last - first + 1, 299 * 365 + 73);  // 1904..2196 every fourth year but 2100
}

TEST(CivilDateTest, KnownDays) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(WeekdayOf({1991, 5, 24}), 5);  // a Friday
  EXPECT_EQ(WeekdayOf({2020, 6, 16}), 2);  // a Tuesday
  EXPECT_EQ(WeekdayOf({2000, 2, 29}), 2);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(IsoText({1991, 5, 24}), "1991-05-24");
}

TEST(CivilDateTest, IsoParsingTakesOnlyRealDays) {
  EXPECT_EQ(ParseIsoDate("2020-06-16"), (CivilDate{2020, 6, 16}));
  for (const char* bad : {"2020-6-16", "2020-02-30", "2021-02-29", "2020-13-01", "2020-00-10",
                          "2020-06-16 ", "20x0-06-16", "2020/06/16", ""}) {
    EXPECT_FALSE(ParseIsoDate(bad)) << bad;
  }
}

}  // namespace
}  // namespace lk
