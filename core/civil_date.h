// A day of the Gregorian calendar as a value: year, month and day, its serial day number and
// its weekday, and the YYYY-MM-DD form used in files.
#ifndef LK_CORE_CIVIL_DATE_H_
#define LK_CORE_CIVIL_DATE_H_

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace lk {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31

  auto operator<=>(const CivilDate&) const = default;
};

// The range a history's own dates may take: where the month grid's weekday rule holds.
inline constexpr CivilDate kFirstCivilDate{1901, 1, 1};
inline constexpr CivilDate kLastCivilDate{2199, 12, 31};

// True when `d` is a real Gregorian day (month 1..12, day within its month).
bool IsRealDate(const CivilDate& d);
// Days in `month` of `year` by the Gregorian leap rule.
int DaysInMonth(int year, int month);
// Serial day number: 0 = 1970-01-01, negative before it. `d` must be a real date.
int DayNumber(const CivilDate& d);
// The date of serial day number `n`.
CivilDate DateOfDayNumber(int n);
// 0 = Sunday .. 6 = Saturday.
int WeekdayOf(const CivilDate& d);
// "2020-06-16" (years 0..9999).
std::string IsoText(const CivilDate& d);
// The date of an exact YYYY-MM-DD text that names a real day; nothing otherwise.
std::optional<CivilDate> ParseIsoDate(std::string_view text);

}  // namespace lk

#endif  // LK_CORE_CIVIL_DATE_H_
