/*
 * Converts a Gregorian day between three forms: year, month and day, a serial day number, and
 * YYYY-MM-DD text. DayNumber and DateOfDayNumber undo each other, and WeekdayOf rests on the
 * serial number. ParseIsoDate hands its digits to IsRealDate, so a date it returns is one that
 * DaysInMonth allows.
 */
#include "core/civil_date.h"

namespace lk {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month];
}

bool IsRealDate(const CivilDate& d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

// Days from civil, after H. Hinnant's public-domain algorithm: years counted from March so
// that February's leap day falls at the end of each year.
int DayNumber(const CivilDate& d) {
  const int y = d.year - (d.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1 and
  // yoe 399, which keeps yoe in 0..399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (d.month + 9) % 12;
  // Months count from March as 0, and (153 * mp + 2) / 5 gives the days before each: 0, 31, 61 and
  // so on.
  const int doy = (153 * mp + 2) / 5 + d.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate DateOfDayNumber(int n) {
  const int z = n + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // The corrections take out the leap days; the last one keeps day 146096 of an era in year 399
  // instead of 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  CivilDate d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = yoe + era * 400 + (d.month <= 2 ? 1 : 0);
  return d;
}

int WeekdayOf(const CivilDate& d) {
  // 1970-01-01 was a Thursday.
  const int w = (DayNumber(d) + 4) % 7;
  // The remainder is negative for early dates: day -5 gives -1, which becomes 6, a Saturday.
  return w < 0 ? w + 7 : w;
}

std::string IsoText(const CivilDate& d) {
  char text[10];
  int year = d.year;
  for (int i = 3; i >= 0; --i, year /= 10) text[i] = static_cast<char>('0' + year % 10);
  text[4] = '-';
  text[5] = static_cast<char>('0' + d.month / 10);
  text[6] = static_cast<char>('0' + d.month % 10);
  text[7] = '-';
  text[8] = static_cast<char>('0' + d.day / 10);
  text[9] = static_cast<char>('0' + d.day % 10);
  return std::string(text, sizeof text);
}

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < lengths[p]; ++i) {
      const char c = text[static_cast<std::size_t>(starts[p] + i)];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const CivilDate d{parts[0], parts[1], parts[2]};
  if (!IsRealDate(d)) return std::nullopt;
  return d;
}

}  // namespace lk
