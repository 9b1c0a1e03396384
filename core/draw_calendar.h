// The draw calendar: the date of a draw index (every Tuesday and Friday since Friday
// May 24, 1991, or the draw's own date in a history that keeps one), the month grid and the
// date texts built for a draw.
#ifndef LK_CORE_DRAW_CALENDAR_H_
#define LK_CORE_DRAW_CALENDAR_H_

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/civil_date.h"
#include "core/draw_store.h"

namespace lk {

extern const std::array<const char*, 7> DayNames;     // 0 = "Sunday" .. 6 = "Saturday"
extern const std::array<const char*, 13> MonthNames;  // 1 = "January" .. 12; 0 unused

struct DrawDay {
  std::string weekday;  // "Tuesday" or "Friday" by the calendar rule, any day for own dates
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// Date of draw index `index` >= 0 (even: Friday, odd: Tuesday).
DrawDay DrawDate(int index);
// "Friday May 24, 1991"; the day is a two-character field ("June  4").
std::string DrawDateText(int index);
// As DrawDateText but with two spaces after the weekday.
std::string GraphDateText(int index);
// Weekday of the first of the month, 1 = Sunday .. 7 = Saturday.
int FirstWeekday(int year, int month);
// Days in the month by the grid leap rule (2000 and years divisible by 4 but not 100).
int GridMonthLength(int year, int month);
// 6 rows x 7 columns (Sunday first) of the month's days, the first in the column of
// FirstWeekday and GridMonthLength days in all; none in a blank cell.
using MonthGridDays = std::array<std::array<std::optional<CivilDate>, 7>, 6>;
MonthGridDays MonthGridDaysOf(int year, int month);

// The calendar's date of draw `index` as YYYY-MM-DD (the calendar's own years past 2100).
std::string IsoDrawDate(int index);
// "Friday 1991-05-24": the weekday and the ISO date of draw `index`.
std::string WeekdayIsoDrawDate(int index);
// True for YYYY-MM-DD with a month 01..12 and a day 01..31.
bool IsIsoDate(std::string_view text);

// Where a date falls among a history's draws.
struct DrawOnDate {
  int index = -1;   // the first draw on that date, -1 when there is none
  int count = 0;    // how many draws that date holds
  int before = -1;  // the last draw before the date, -1 when none
  int after = -1;   // the first draw after it, -1 when none
};

// Looks `iso` up among the first `count` draws of the Tuesday/Friday calendar (dates are
// compared as the calendar writes them). `iso` must be well formed (IsIsoDate).
DrawOnDate FindDrawOnDate(std::string_view iso, int count);

// What the draw days of a stretch of a history were.
struct DrawSchedule {
  std::array<bool, 7> weekdays{};  // 0 = Sunday: a day of the week the game drew on
  int per_day = 0;                 // the most draws any one day held
  int longest_wait = 0;            // the most days from one draw day to the next
  int draw_days = 0;               // how many different days held a draw
};

// A stretch of days without a draw, longer than the game's draw days allow.
struct DrawGap {
  CivilDate first;  // the first day without a draw
  CivilDate last;   // the last one
};

// Any real day in words: "Wednesday June 17, 2020".
std::string DayWords(const CivilDate& day);

// The dates of one history's draws, whichever way they are dated: every date the windows and
// the command tool show comes from here. It refers to the store it was made from.
class DrawCalendar {
 public:
  explicit DrawCalendar(const DrawStore& store);
  explicit DrawCalendar(const DrawStore&& store) = delete;  // it would outlive the store

  // True when each draw keeps its own date.
  bool OwnDates() const { return own_ != nullptr; }
  int Count() const { return count_; }

  // The date of draw `index` >= 0; Count() is the next draw, not yet held.
  DrawDay Date(int index) const;
  CivilDate Day(int index) const;
  // The texts of the selection windows and the views they open, as the free functions above.
  std::string DateText(int index) const;
  std::string GraphText(int index) const;
  std::string IsoDate(int index) const;
  std::string WeekdayIsoDate(int index) const;
  // Draw `index`'s day in words, its day without a pad: "Tuesday June 16, 2020".
  std::string DrawWords(int index) const;
  // The first draw's date in words, "May 24, 1991"; with the weekday, "Friday May 24, 1991".
  std::string FirstDateWords(bool with_weekday) const;
  // `text` with every "Friday May 24, 1991" and "May 24, 1991" naming the first draw of this
  // history instead; unchanged for the calendar, whose first draw they are.
  std::string NameFirstDate(std::string text) const;

  // Where `date` falls among draws 0..Count() - 1.
  DrawOnDate Find(const CivilDate& date) const;
  // The date the next draw will have: for own dates, the next day after the newest draw on
  // which the game drew in the four weeks before it, or the newest draw's own day when that day
  // holds fewer draws than the game's days held in those weeks.
  CivilDate NextDrawDay() const;
  // The draw days of the four weeks that end with draw `index`'s day.
  DrawSchedule ScheduleBefore(int index) const;
  // The stretches without a draw that are longer than the draw days around them allow.
  std::vector<DrawGap> Gaps() const;

 private:
  // The draw days among draws `from`, `from` - 1 ... whose day lies in the 28 days that end
  // with day number `end_day`.
  DrawSchedule Schedule(int from, int end_day) const;

  const std::vector<CivilDate>* own_ = nullptr;
  int count_ = 0;
};

// "daily", "Tuesday and Friday", "Monday, Wednesday and Friday", with ", 2 a day" when a day
// held more than one draw.
std::string ScheduleText(const DrawSchedule& schedule);

}  // namespace lk

#endif  // LK_CORE_DRAW_CALENDAR_H_
