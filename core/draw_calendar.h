// The draw calendar: the date of a draw index (every Tuesday and Friday since Friday
// May 24, 1991), the month grid and the date texts built for a draw.
#ifndef LK_CORE_DRAW_CALENDAR_H_
#define LK_CORE_DRAW_CALENDAR_H_

#include <array>
#include <string>

namespace lk {

extern const std::array<const char*, 7> DayNames;     // 0 = "Sunday" .. 6 = "Saturday"
extern const std::array<const char*, 13> MonthNames;  // 1 = "January" .. 12; 0 unused

struct DrawDay {
  std::string weekday;  // "Tuesday" or "Friday"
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
// DateText padded to 29 characters, then " (", index + 1 and " Draws)" (" Draw)" for index 0).
std::string DateCountText(int index);
// The short form widened with one space at each end until it has at least 50 characters.
std::string PanelDateText(int index);
// Weekday of the first of the month, 1 = Sunday .. 7 = Saturday.
int FirstWeekday(int year, int month);
// Days in the month by the grid leap rule (2000 and years divisible by 4 but not 100).
int GridMonthLength(int year, int month);
// "May  1991" widened with one space at each end until at least 30 characters.
std::string MonthHeaderText(int year, int month);
// 6 rows x 7 columns (Sunday first) of two-character cells: " 1".."31" or two spaces.
using MonthGridCells = std::array<std::array<std::string, 7>, 6>;
MonthGridCells MonthGrid(int year, int month);

}  // namespace lk

#endif  // LK_CORE_DRAW_CALENDAR_H_
