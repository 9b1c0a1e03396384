// Tests of the calendar of a history that keeps its own dates: texts, the next draw's date,
// the schedule of the last weeks, the gaps, and finding a day, over a table of schedules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/draw_calendar.h"
#include "own_dates.h"

namespace lk {
namespace {

using testing_dates::kDaily;
using testing_dates::OwnDatedStore;
using testing_dates::ScheduleDates;

// `dates` without those on or after `end`.
std::vector<CivilDate> Before(std::vector<CivilDate> dates, CivilDate end) {
  while (!dates.empty() && dates.back() >= end) dates.pop_back();
  return dates;
}

std::vector<CivilDate> Concat(std::vector<CivilDate> a, const std::vector<CivilDate>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ScheduleCase {
  const char* name;
  std::vector<CivilDate> dates;
  const char* schedule;  // of the last four weeks
  CivilDate next;        // the next draw's date
  std::vector<std::pair<CivilDate, CivilDate>> gaps;
};

std::vector<ScheduleCase> Cases() {
  std::vector<ScheduleCase> cases;
  // Ends Tuesday 2020-06-16.
  cases.push_back({"daily",
                   Before(ScheduleDates({2019, 6, 1}, 400, kDaily), {2020, 6, 17}),
                   "daily",
                   {2020, 6, 17},
                   {}});
  // Tuesday, Thursday and Friday, ending on a Friday.
  cases.push_back({"three_days",
                   ScheduleDates({2019, 1, 1}, 300, {2, 4, 5}),
                   "Tuesday, Thursday and Friday",
                   {2020, 12, 1},
                   {}});
  // Two a day, the newest day with both draws, then with only the first.
  auto two = ScheduleDates({2019, 1, 1}, 420, kDaily, 2);
  cases.push_back({"two_a_day_complete", two, "daily, 2 a day", {2019, 7, 30}, {}});
  auto two_half = two;
  two_half.push_back(DateOfDayNumber(DayNumber(two.back()) + 1));
  cases.push_back({"two_a_day_evening_to_come", two_half, "daily, 2 a day", two_half.back(), {}});
  // Tuesday and Friday, then daily from 2010-03-01: the change is no gap.
  auto change = Concat(Before(ScheduleDates({2008, 1, 1}, 300, {2, 5}), {2010, 3, 1}),
                       ScheduleDates({2010, 3, 1}, 100, kDaily));
  cases.push_back({"change_of_days", change, "daily", {2010, 6, 9}, {}});
  // Daily, then daily again after three months without a draw.
  auto gap =
      Concat(ScheduleDates({2019, 6, 1}, 96, kDaily), ScheduleDates({2019, 12, 18}, 182, kDaily));
  cases.push_back({"gap", gap, "daily", {2020, 6, 17}, {{{2019, 9, 5}, {2019, 12, 17}}}});
  // Daily, then Tuesday and Friday: fewer days are no gap either.
  auto fewer =
      Concat(ScheduleDates({2015, 1, 1}, 60, kDaily), ScheduleDates({2015, 3, 3}, 250, {2, 5}));
  cases.push_back({"fewer_days", fewer, "Tuesday and Friday", {2017, 7, 25}, {}});
  return cases;
}

class OwnScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(OwnScheduleTest, ScheduleNextDrawAndGaps) {
  const ScheduleCase& c = GetParam();
  const DrawStore store = OwnDatedStore(c.dates);
  const DrawCalendar calendar(store);
  ASSERT_TRUE(calendar.OwnDates());
  EXPECT_EQ(ScheduleText(calendar.ScheduleBefore(store.TotalDraws() - 1)), c.schedule);
  EXPECT_EQ(IsoText(calendar.NextDrawDay()), IsoText(c.next));
  const std::vector<DrawGap> gaps = calendar.Gaps();
  ASSERT_EQ(gaps.size(), c.gaps.size());
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    EXPECT_EQ(IsoText(gaps[k].first), IsoText(c.gaps[k].first));
    EXPECT_EQ(IsoText(gaps[k].last), IsoText(c.gaps[k].second));
  }
  // The next draw's index is the count, and its date is never before the newest.
  EXPECT_GE(calendar.Day(store.TotalDraws()), c.dates.back());
  EXPECT_EQ(calendar.Day(store.TotalDraws()), calendar.NextDrawDay());
}

INSTANTIATE_TEST_SUITE_P(Schedules, OwnScheduleTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwnDatesCalendarTest, NextDrawFollowsTheWeekdaysOfTheLastFourWeeks) {
  // Tuesday, Thursday and Friday, ending on Friday 2019-10-25: the Tuesday after.
  auto dates = Before(ScheduleDates({2017, 1, 1}, 600, {2, 4, 5}), {2019, 10, 26});
  ASSERT_EQ(WeekdayOf(dates.back()), 5);
  const DrawStore friday = OwnDatedStore(dates);
  EXPECT_EQ(IsoText(DrawCalendar(friday).NextDrawDay()), "2019-10-29");
  // Ending on a Tuesday: the Thursday after.
  dates.pop_back();
  dates.pop_back();
  ASSERT_EQ(WeekdayOf(dates.back()), 2);
  const DrawStore tuesday = OwnDatedStore(dates);
  EXPECT_EQ(IsoText(DrawCalendar(tuesday).NextDrawDay()), "2019-10-24");
}

TEST(OwnDatesCalendarTest, TextsNameTheDrawsOwnDays) {
  const DrawStore store = testing_dates::DailyStore(9535);
  const DrawCalendar calendar(store);
  const int newest = store.TotalDraws() - 1;
  EXPECT_EQ(calendar.DateText(newest), "Tuesday June 16, 2020");
  EXPECT_EQ(calendar.GraphText(newest), "Tuesday  June 16, 2020");
  EXPECT_EQ(calendar.DateText(newest + 1), "Wednesday June 17, 2020");
  EXPECT_EQ(calendar.IsoDate(0), "1994-05-10");
  EXPECT_EQ(calendar.WeekdayIsoDate(0), "Tuesday 1994-05-10");
  EXPECT_EQ(calendar.DateText(3), "Friday May 13, 1994");
  EXPECT_EQ(calendar.NameFirstDate("Since May 24, 1991"), "Since May 10, 1994");
  EXPECT_EQ(calendar.NameFirstDate("from Friday May 24, 1991 to"), "from Tuesday May 10, 1994 to");
  // The calendar's own history keeps every text as it is.
  const DrawStore builtin = DrawStore::Builtin();
  const DrawCalendar rule(builtin);
  EXPECT_FALSE(rule.OwnDates());
  EXPECT_EQ(rule.NameFirstDate("Since May 24, 1991"), "Since May 24, 1991");
  EXPECT_EQ(rule.DateText(602), DrawDateText(602));
  EXPECT_EQ(rule.GraphText(601), GraphDateText(601));
}

TEST(OwnDatesCalendarTest, FindNamesTheFirstDrawOfADayAndItsNeighbours) {
  const DrawStore store = OwnDatedStore(ScheduleDates({2020, 1, 1}, 300, kDaily, 2));
  const DrawCalendar calendar(store);
  const DrawOnDate on = calendar.Find({2020, 1, 3});
  EXPECT_EQ(on.index, 4);
  EXPECT_EQ(on.count, 2);
  EXPECT_EQ(on.before, 3);
  EXPECT_EQ(on.after, 6);
  const DrawOnDate early = calendar.Find({2019, 12, 31});
  EXPECT_EQ(early.index, -1);
  EXPECT_EQ(early.before, -1);
  EXPECT_EQ(early.after, 0);
  const DrawOnDate late = calendar.Find({2021, 1, 1});
  EXPECT_EQ(late.index, -1);
  EXPECT_EQ(late.before, 299);
  EXPECT_EQ(late.after, -1);
  // The calendar rule's draws are found the same way.
  const DrawStore builtin = DrawStore::Builtin();
  const DrawCalendar rule(builtin);
  const DrawOnDate friday = rule.Find({1991, 5, 31});
  EXPECT_EQ(friday.index, 2);
  EXPECT_EQ(friday.count, 1);
  EXPECT_EQ(rule.Find({1991, 5, 30}).index, -1);
}

}  // namespace
}  // namespace lk
