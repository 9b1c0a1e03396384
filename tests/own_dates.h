// Test histories that keep their own dates: draw days by a schedule, and a store built from
// them with synthetic draws.
#ifndef LK_TESTS_OWN_DATES_H_
#define LK_TESTS_OWN_DATES_H_

#include <gtest/gtest.h>

#include <initializer_list>
#include <variant>
#include <vector>

#include "core/civil_date.h"
#include "core/draw_store.h"
#include "core/draws_csv.h"
#include "store_blocks.h"

namespace lk::testing_dates {

// The days from `first` on whose weekday (0 = Sunday) is one of `weekdays`, `per_day` draws
// each, until `count` draws are dated.
inline std::vector<CivilDate> ScheduleDates(CivilDate first, int count,
                                            std::initializer_list<int> weekdays, int per_day = 1) {
  std::vector<CivilDate> dates;
  for (int day = DayNumber(first); static_cast<int>(dates.size()) < count; ++day) {
    const CivilDate d = DateOfDayNumber(day);
    for (int w : weekdays) {
      if (WeekdayOf(d) != w) continue;
      for (int k = 0; k < per_day && static_cast<int>(dates.size()) < count; ++k)
        dates.push_back(d);
    }
  }
  return dates;
}

inline constexpr std::initializer_list<int> kDaily = {0, 1, 2, 3, 4, 5, 6};

// A store of synthetic draws, one for each of `dates`.
inline DrawStore OwnDatedStore(const std::vector<CivilDate>& dates) {
  std::vector<DrawRecord> draws;
  for (std::size_t i = 0; i < dates.size(); ++i)
    draws.push_back(testing_blocks::SyntheticDraw(static_cast<int>(i)));
  auto built = DrawStore::FromDraws(draws, DrawStore::Builtin().HeaderBytes());
  DrawStore store = std::get<DrawStore>(std::move(built));
  const auto error = store.SetOwnDates(dates);
  EXPECT_FALSE(error) << error->message;
  return store;
}

// A daily game from 1992-02-04 that ends on Tuesday 2020-06-16: `count` draws, the newest last.
inline DrawStore DailyStore(int count) {
  const int last = DayNumber({2020, 6, 16});
  return OwnDatedStore(ScheduleDates(DateOfDayNumber(last - count + 1), count, kDaily));
}

// A game as real ones change: Tuesday, Thursday and Friday from Tuesday 1992-02-04, six days a
// week (not Sunday) from 1997-01-01, daily from 2004-01-01 to Tuesday 2020-06-16, with two
// draws on Saturday 2010-05-15.
inline std::vector<CivilDate> ChangingScheduleDates() {
  std::vector<CivilDate> dates;
  auto add = [&dates](CivilDate from, CivilDate to, std::initializer_list<int> weekdays) {
    for (int day = DayNumber(from); day <= DayNumber(to); ++day) {
      const CivilDate d = DateOfDayNumber(day);
      for (int w : weekdays) {
        if (WeekdayOf(d) != w) continue;
        dates.push_back(d);
        if (d == CivilDate{2010, 5, 15}) dates.push_back(d);
      }
    }
  };
  add({1992, 2, 4}, {1996, 12, 31}, {2, 4, 5});
  add({1997, 1, 1}, {2003, 12, 31}, {1, 2, 3, 4, 5, 6});
  add({2004, 1, 1}, {2020, 6, 16}, kDaily);
  return dates;
}

}  // namespace lk::testing_dates

#endif  // LK_TESTS_OWN_DATES_H_
