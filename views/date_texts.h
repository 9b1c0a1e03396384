// The date texts the selection windows and the views they open paint: a draw's date padded
// to its field and counted, widened for the panel, the month header, and the month grid's
// day cells. The dates come from the calendar; only their painted forms are made here.
#ifndef LK_VIEWS_DATE_TEXTS_H_
#define LK_VIEWS_DATE_TEXTS_H_

#include <array>
#include <optional>
#include <string>

#include "core/civil_date.h"
#include "core/draw_calendar.h"

namespace lk {

// The calendar's date text of draw `index` padded to 29 characters, then " (", index + 1 and
// " Draws)" (" Draw)" for index 0).
std::string DateCountText(int index);
// The same for draw `index` of `calendar`, in its own dates where it keeps them.
std::string CountText(const DrawCalendar& calendar, int index);
// The calendar's date text of draw `index` widened with one space at each end until it has at
// least 50 characters.
std::string PanelDateText(int index);
// The same for draw `index` of `calendar`.
std::string PanelText(const DrawCalendar& calendar, int index);
// "May  1991" widened with one space at each end until at least 30 characters.
std::string MonthHeaderText(int year, int month);

// A grid cell's two characters: the day right-aligned (" 1".."31"), or two spaces for none.
std::string DayCellText(const std::optional<CivilDate>& day);
// 6 rows x 7 columns (Sunday first) of two-character cells, as DayCellText of MonthGridDaysOf.
using MonthGridCells = std::array<std::array<std::string, 7>, 6>;
MonthGridCells MonthGrid(int year, int month);
// The same texts for days already laid out.
MonthGridCells MonthGridTexts(const MonthGridDays& days);

}  // namespace lk

#endif  // LK_VIEWS_DATE_TEXTS_H_
