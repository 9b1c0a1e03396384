#include "views/date_texts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lk {
namespace {

std::string WidenTo(std::string s, std::size_t length) {
  while (s.size() < length) {
    s.insert(0, 1, ' ');
    s += ' ';
  }
  return s;
}

std::string PaddedAndCounted(std::string s, int index) {
  if (s.size() < 29) s.append(29 - s.size(), ' ');
  s += " (" + std::to_string(static_cast<std::int64_t>(index) + 1);
  s += index == 0 ? " Draw)" : " Draws)";
  return s;
}

}  // namespace

std::string DateCountText(int index) { return PaddedAndCounted(DrawDateText(index), index); }

std::string CountText(const DrawCalendar& calendar, int index) {
  return PaddedAndCounted(calendar.DateText(index), index);
}

std::string PanelDateText(int index) { return WidenTo(DrawDateText(index), 50); }

std::string PanelText(const DrawCalendar& calendar, int index) {
  return WidenTo(calendar.DateText(index), 50);
}

std::string MonthHeaderText(int year, int month) {
  return WidenTo(
      std::string(MonthNames[static_cast<std::size_t>(month)]) + "  " + std::to_string(year), 30);
}

std::string DayCellText(const std::optional<CivilDate>& day) {
  std::string cell(2, ' ');
  if (!day) return cell;
  // Two characters made in place: a click on the grid builds all 42 of them.
  const int d = day->day;
  if (d >= 10) cell[0] = static_cast<char>('0' + d / 10 % 10);
  cell[1] = static_cast<char>('0' + d % 10);
  return cell;
}

MonthGridCells MonthGridTexts(const MonthGridDays& days) {
  MonthGridCells cells;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) cells[r][c] = DayCellText(days[r][c]);
  }
  return cells;
}

MonthGridCells MonthGrid(int year, int month) {
  return MonthGridTexts(MonthGridDaysOf(year, month));
}

}  // namespace lk
