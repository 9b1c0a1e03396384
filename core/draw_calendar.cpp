/*
 * Gives each draw index a date and answers questions about those dates. Without own dates in the
 * store, a fixed rule computes them: Fridays and Tuesdays in turn, from Friday May 24, 1991. With
 * own dates, DrawCalendar reads them through a pointer into the store, so they must outlive it,
 * and its count is the one taken at construction. The date after the last own draw is inferred by
 * NextDrawDay from the weekdays and draws per day that Schedule collects. Searches and backward
 * walks rely on dates in ascending order.
 */
#include "core/draw_calendar.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace lk {

const std::array<const char*, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
const std::array<const char*, 13> MonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

namespace {

using MonthLengthTable = std::array<int, 13>;
// February's entry is a working value each computation sets on its own copy.
constexpr MonthLengthTable kMonthLengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The day as a two-character field, one leading space for one digit.
std::string DayField(int day) {
  std::string s = std::to_string(day);
  return s.size() < 2 ? " " + s : s;
}

std::string DateTail(const DrawDay& d) {
  std::string tail = MonthNames[static_cast<std::size_t>(d.month)];
  tail += ' ';
  tail += DayField(d.day);
  tail += ", ";
  tail += std::to_string(d.year);
  return tail;
}

}  // namespace

// Computes t, the day counted from the start of May 1991, then takes off whole years and months
// until it fits in one month. Index 3 gives 7 + 24 + 4 = 35, less May's 31 days: Tuesday June 4,
// 1991.
DrawDay DrawDate(int index) {
  DrawDay d;
  // 64 bits: seven days per week pair overflows 16 or 32 bits long before the index does.
  std::int64_t t = static_cast<std::int64_t>(index / 2) * 7 + 24;
  int month = 5;
  int year = 1991;
  if (index % 2 != 0) {
    d.weekday = DayNames[2];
    t += 4;
  } else {
    d.weekday = DayNames[5];
  }
  // 2922 days are eight years with two leap days, and 1461 are four years with one. As t counts
  // from 1, a remainder equal to the span is its last day and must stay for the month walk.
  while (t > 2922) {
    t -= 2922;
    year += 8;
  }
  while (t > 1461) {
    t -= 1461;
    year += 4;
  }
  MonthLengthTable lengths = kMonthLengths;
  do {
    // Set on each pass, because the year may have just changed at the December wrap.
    lengths[2] = (year - 1984) % 4 == 0 ? 29 : 28;
    if (t > lengths[static_cast<std::size_t>(month)]) {
      t -= lengths[static_cast<std::size_t>(month)];
      ++month;
    }
    // The wrap must come before the loop's test, which would otherwise index the table with month
    // 13.
    if (month > 12) {
      month = 1;
      ++year;
    }
  } while (t > lengths[static_cast<std::size_t>(month)]);
  d.year = year;
  d.month = month;
  d.day = static_cast<int>(t);
  return d;
}

std::string DrawDateText(int index) {
  const DrawDay d = DrawDate(index);
  return d.weekday + " " + DateTail(d);
}

std::string GraphDateText(int index) {
  const DrawDay d = DrawDate(index);
  return d.weekday + "  " + DateTail(d);
}

// Returns the weekday of the month's first day, 1 = Sunday .. 7 = Saturday. January and February
// count as months 13 and 14 of the year before, so that a leap day ends the counted year. January
// 2020 gives 28 + 2523 = 2551, remainder 3, result 4: a Wednesday.
int FirstWeekday(int year, int month) {
  int y = year;
  int m = month;
  if (m < 3) {
    --y;
    m += 12;
  }
  // Takes off the leap day that a century year after 2000 lacks: from March 2100 on, z is 1.
  const int z = y > 2000 ? static_cast<int>((y - 2000) * 0.01) : 0;
  const int v = static_cast<int>((m - 2) * 2.59) + static_cast<int>(y * 1.25) - z;
  return (v % 7 + 7) % 7 + 1;
}

int GridMonthLength(int year, int month) {
  if (month != 2) return kMonthLengths[static_cast<std::size_t>(month)];
  // 2000 is the only multiple of 400 within the years a history may hold, so it can stand for that
  // part of the leap rule.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year == 2000;
  return leap ? 29 : 28;
}

MonthGridDays MonthGridDaysOf(int year, int month) {
  const int w = FirstWeekday(year, month);
  const int n = GridMonthLength(year, month);
  MonthGridDays days;
  for (int r = 1; r <= 6; ++r) {
    for (int j = 1; j <= 7; ++j) {
      // Day 1 falls in row 1 at column w. Six rows are needed: a 31-day month starting on a
      // Saturday (w = 7) ends in row 6, column 2.
      const int k = 7 * r + j - w - 6;
      if (k >= 1 && k <= n) {
        days[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j - 1)] =
            CivilDate{year, month, k};
      }
    }
  }
  return days;
}

}  // namespace lk

namespace lk {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

CivilDate CivilOf(const DrawDay& d) { return {d.year, d.month, d.day}; }

DrawDay DrawDayOf(const CivilDate& d) {
  return {DayNames[static_cast<std::size_t>(WeekdayOf(d))], d.year, d.month, d.day};
}

// How many days the four weeks of a schedule span, the day that ends them included.
constexpr int kScheduleDays = 28;
// The wait a schedule is assumed to allow when its weeks hold too few draw days to tell.
constexpr int kWeeklyWait = 7;

std::string ProseDate(const CivilDate& d) {
  return std::string(MonthNames[static_cast<std::size_t>(d.month)]) + " " + std::to_string(d.day) +
         ", " + std::to_string(d.year);
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched words
  // is not replaced again. An empty search text would never end the loop.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string IsoDrawDate(int index) {
  const DrawDay d = DrawDate(index);
  return IsoText({d.year, d.month, d.day});
}

std::string WeekdayIsoDrawDate(int index) {
  return DrawDate(index).weekday + " " + IsoDrawDate(index);
}

// Checks the shape and the plain ranges only: 2021-02-31 passes here, while ParseIsoDate refuses
// it.
bool IsIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsDigit(text[i])) return false;
  }
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

DrawOnDate FindDrawOnDate(std::string_view iso, int count) {
  // The calendar's dates rise with the index, so their texts sort as the draws do.
  int lo = 0;
  // A negative count is treated as an empty range, so the search does no step and nothing is
  // found.
  int hi = std::max(count, 0);
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (IsoDrawDate(mid) < iso) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  DrawOnDate found;
  if (lo < count && IsoDrawDate(lo) == iso) {
    found.index = lo;
    found.count = 1;
    found.before = lo - 1;
    found.after = lo + 1 < count ? lo + 1 : -1;
  } else {
    // On a miss, lo is the first draw after the date, so its neighbours are lo - 1 and lo, with -1
    // where there is none.
    found.before = lo - 1;
    found.after = lo < count ? lo : -1;
  }
  return found;
}

DrawCalendar::DrawCalendar(const DrawStore& store)
    : own_(store.HasOwnDates() ? &store.OwnDates() : nullptr), count_(store.TotalDraws()) {}

// With own dates, an index outside the history gets the inferred next day. NextDrawDay in turn may
// ask only for indices inside it, or the two would call each other without end.
CivilDate DrawCalendar::Day(int index) const {
  if (own_ == nullptr) return CivilOf(DrawDate(index));
  if (index >= 0 && index < count_) return (*own_)[static_cast<std::size_t>(index)];
  return NextDrawDay();
}

DrawDay DrawCalendar::Date(int index) const {
  if (own_ == nullptr) return DrawDate(index);
  return DrawDayOf(Day(index));
}

std::string DrawCalendar::DateText(int index) const {
  if (own_ == nullptr) return DrawDateText(index);
  const DrawDay d = Date(index);
  return d.weekday + " " + DateTail(d);
}

std::string DrawCalendar::GraphText(int index) const {
  if (own_ == nullptr) return GraphDateText(index);
  const DrawDay d = Date(index);
  return d.weekday + "  " + DateTail(d);
}

std::string DrawCalendar::IsoDate(int index) const {
  if (own_ == nullptr) return IsoDrawDate(index);
  return IsoText(Day(index));
}

std::string DrawCalendar::WeekdayIsoDate(int index) const {
  if (own_ == nullptr) return WeekdayIsoDrawDate(index);
  return Date(index).weekday + " " + IsoDate(index);
}

std::string DrawCalendar::DrawWords(int index) const {
  return Date(index).weekday + " " + ProseDate(Day(index));
}

std::string DayWords(const CivilDate& day) {
  return std::string(DayNames[static_cast<std::size_t>(WeekdayOf(day))]) + " " + ProseDate(day);
}

std::string DrawCalendar::FirstDateWords(bool with_weekday) const {
  const std::string words = ProseDate(Day(0));
  return with_weekday ? Date(0).weekday + " " + words : words;
}

std::string DrawCalendar::NameFirstDate(std::string text) const {
  // An empty history has no first draw to name, so the text stays as it is.
  if (own_ == nullptr || count_ == 0) return text;
  // The weekday first, so that the shorter form does not split the longer.
  ReplaceAll(text, "Friday May 24, 1991", FirstDateWords(true));
  ReplaceAll(text, "May 24, 1991", FirstDateWords(false));
  return text;
}

DrawOnDate DrawCalendar::Find(const CivilDate& date) const {
  if (own_ == nullptr) {
    DrawOnDate found = FindDrawOnDate(IsoText(date), count_);
    return found;
  }
  const auto begin = own_->begin();
  // The search ends at the count taken at construction, not at the end of the stored list.
  const auto end = own_->begin() + count_;
  const auto lo = std::lower_bound(begin, end, date);
  const auto hi = std::upper_bound(lo, end, date);
  DrawOnDate found;
  // Both neighbours lie on other days. With draws on days 5, 8, 8 and 12, day 8 gives index 1,
  // count 2, before 0 and after 3; day 9 gives no index, before 2 and after 3.
  found.before = static_cast<int>(lo - begin) - 1;
  found.after = hi == end ? -1 : static_cast<int>(hi - begin);
  if (lo != hi) {
    found.index = static_cast<int>(lo - begin);
    found.count = static_cast<int>(hi - lo);
  }
  return found;
}

// Walks back from `from` over the 28 days ending with end_day, so end_day 100 covers days 73 to
// 100. It collects the weekdays drawn on, the number of draw days, the most draws on one day and
// the longest wait between draw days. A negative `from` leaves the schedule empty.
DrawSchedule DrawCalendar::Schedule(int from, int end_day) const {
  DrawSchedule s;
  int previous_day = 0;
  int on_day = 0;
  for (int i = from; i >= 0; --i) {
    const CivilDate date = Day(i);
    const int day = DayNumber(date);
    if (day > end_day) continue;
    if (day <= end_day - kScheduleDays) break;
    // previous_day starts at 0, which is also a real day number, so the first draw day is
    // recognised by the count instead.
    if (s.draw_days == 0 || day != previous_day) {
      if (s.draw_days > 0) s.longest_wait = std::max(s.longest_wait, previous_day - day);
      s.weekdays[static_cast<std::size_t>(WeekdayOf(date))] = true;
      ++s.draw_days;
      on_day = 0;
    }
    s.per_day = std::max(s.per_day, ++on_day);
    previous_day = day;
  }
  return s;
}

DrawSchedule DrawCalendar::ScheduleBefore(int index) const {
  // The day of `index` itself is included, but only its draws up to `index`, as the walk starts
  // there.
  if (index < 0 || index >= count_) return {};
  return Schedule(index, DayNumber(Day(index)));
}

CivilDate DrawCalendar::NextDrawDay() const {
  if (own_ == nullptr) return CivilOf(DrawDate(count_));
  if (count_ == 0) return kFirstCivilDate;
  const CivilDate last = Day(count_ - 1);
  const int last_day = DayNumber(last);
  // Steps back to the first draw of the newest day, so that a day still being filled does not
  // count as part of the usual pattern.
  int first_of_last = count_ - 1;
  while (first_of_last > 0 && Day(first_of_last - 1) == last) --first_of_last;
  // How the game drew in the four weeks before its newest day.
  const DrawSchedule before = Schedule(first_of_last - 1, last_day - 1);
  const int held_that_day = count_ - first_of_last;
  // The newest day has room for more: if earlier days held up to 2 draws and this one holds 1, the
  // next draw falls on the same day.
  if (before.draw_days > 0 && held_that_day < before.per_day) return last;
  std::array<bool, 7> weekdays = before.weekdays;
  // Including the newest weekday means that the loop finds a match by d = 7 at the latest. For a
  // Tuesday and Friday game last drawn on a Friday, it stops at d = 4.
  weekdays[static_cast<std::size_t>(WeekdayOf(last))] = true;
  for (int d = 1; d <= 7; ++d) {
    const CivilDate next = DateOfDayNumber(last_day + d);
    if (weekdays[static_cast<std::size_t>(WeekdayOf(next))]) {
      // No date past the range a history may hold; the newest possible day repeats.
      return next > kLastCivilDate ? kLastCivilDate : next;
    }
  }
  return last;  // not reached: the newest day's weekday is always one of them
}

std::vector<DrawGap> DrawCalendar::Gaps() const {
  std::vector<DrawGap> gaps;
  if (own_ == nullptr) return gaps;  // the calendar has none by its rule
  // The longest wait allowed at each change of day: that of the four weeks before it, or of
  // the four weeks after it, so that a game moving to fewer draw days is not faulted.
  std::vector<int> day_starts;  // the first draw of each day
  for (int i = 0; i < count_; ++i) {
    if (i == 0 || Day(i) != Day(i - 1)) day_starts.push_back(i);
  }
  auto wait_of = [&](std::size_t from, std::size_t to) {
    // The longest wait between the draw days day_starts[from..to], inclusive.
    int longest = 0;
    for (std::size_t k = from; k < to; ++k) {
      longest =
          std::max(longest, DayNumber(Day(day_starts[k + 1])) - DayNumber(Day(day_starts[k])));
    }
    return longest;
  };
  std::size_t window_start = 0;
  std::size_t window_end = 0;
  // Compares k + 1 with the size, since subtracting 1 from the unsigned size of an empty list
  // would wrap around.
  for (std::size_t k = 0; k + 1 < day_starts.size(); ++k) {
    const int a = DayNumber(Day(day_starts[k]));
    const int b = DayNumber(Day(day_starts[k + 1]));
    while (DayNumber(Day(day_starts[window_start])) <= a - kScheduleDays) ++window_start;
    // Keeps window_end at k + 1 or above, so that the unsigned difference taken from it below
    // cannot wrap.
    window_end = std::max(window_end, k + 1);
    while (window_end + 1 < day_starts.size() &&
           DayNumber(Day(day_starts[window_end + 1])) < b + kScheduleDays) {
      ++window_end;
    }
    // The wait from k to k + 1 is in neither range, so a gap cannot excuse itself. Tuesday and
    // Friday draws allow 4 days; one missed Tuesday makes a wait of 7, reported as Saturday to
    // Thursday.
    int allowed = std::max(wait_of(window_start, k), wait_of(k + 1, window_end));
    // One draw day on each side leaves no wait to measure, and an allowance of 0 would report a
    // gap at every change of day.
    if (k - window_start < 1 && window_end - (k + 1) < 1) allowed = kWeeklyWait;
    if (allowed == 0) allowed = kWeeklyWait;
    // The gap holds only the days strictly between the two draws. The allowance is at least 1
    // here, so the first day reported is not after the last.
    if (b - a > allowed) gaps.push_back({DateOfDayNumber(a + 1), DateOfDayNumber(b - 1)});
  }
  return gaps;
}

std::string ScheduleText(const DrawSchedule& schedule) {
  // The days are counted first so that the last one listed can take "and": "Monday, Wednesday and
  // Friday".
  int days = 0;
  for (bool on : schedule.weekdays) days += on ? 1 : 0;
  std::string text;
  if (days == 7) {
    text = "daily";
  } else {
    int listed = 0;
    // Monday first, as people list their game's days.
    for (int k = 1; k <= 7; ++k) {
      // k = 7 becomes 0, which puts Sunday at the end of the list.
      const int w = k % 7;
      if (!schedule.weekdays[static_cast<std::size_t>(w)]) continue;
      ++listed;
      if (listed > 1) text += listed == days ? " and " : ", ";
      text += DayNames[static_cast<std::size_t>(w)];
    }
    if (text.empty()) text = "no draw";
  }
  if (schedule.per_day > 1) text += ", " + std::to_string(schedule.per_day) + " a day";
  return text;
}

}  // namespace lk
