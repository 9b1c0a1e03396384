#include "core/draw_calendar.h"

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

constexpr std::string_view kDayFields =
    " 1 2 3 4 5 6 7 8 910111213141516171819202122232425262728293031";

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

std::string WidenTo(std::string s, std::size_t length) {
  while (s.size() < length) {
    s.insert(0, 1, ' ');
    s += ' ';
  }
  return s;
}

}  // namespace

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
    lengths[2] = (year - 1984) % 4 == 0 ? 29 : 28;
    if (t > lengths[static_cast<std::size_t>(month)]) {
      t -= lengths[static_cast<std::size_t>(month)];
      ++month;
    }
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

std::string DateCountText(int index) {
  std::string s = DrawDateText(index);
  if (s.size() < 29) s.append(29 - s.size(), ' ');
  s += " (" + std::to_string(static_cast<std::int64_t>(index) + 1);
  s += index == 0 ? " Draw)" : " Draws)";
  return s;
}

std::string PanelDateText(int index) { return WidenTo(DrawDateText(index), 50); }

int FirstWeekday(int year, int month) {
  int y = year;
  int m = month;
  if (m < 3) {
    --y;
    m += 12;
  }
  const int z = y > 2000 ? static_cast<int>((y - 2000) * 0.01) : 0;
  const int v = static_cast<int>((m - 2) * 2.59) + static_cast<int>(y * 1.25) - z;
  return (v % 7 + 7) % 7 + 1;
}

int GridMonthLength(int year, int month) {
  if (month != 2) return kMonthLengths[static_cast<std::size_t>(month)];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year == 2000;
  return leap ? 29 : 28;
}

std::string MonthHeaderText(int year, int month) {
  return WidenTo(
      std::string(MonthNames[static_cast<std::size_t>(month)]) + "  " + std::to_string(year), 30);
}

MonthGridCells MonthGrid(int year, int month) {
  const int w = FirstWeekday(year, month);
  const int n = GridMonthLength(year, month);
  std::string strip(14, ' ');
  strip += kDayFields.substr(0, static_cast<std::size_t>(2 * n));
  strip.append(28, ' ');
  MonthGridCells cells;
  for (int r = 1; r <= 6; ++r) {
    for (int j = 1; j <= 7; ++j) {
      const int k = 7 * r + j - w - 6;
      // Position 2k + 13 counts from 1; the strip's padding keeps every k of the grid inside.
      const std::size_t start = static_cast<std::size_t>(2 * k + 12);
      cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j - 1)] =
          strip.substr(start, 2);
    }
  }
  return cells;
}

}  // namespace lk
