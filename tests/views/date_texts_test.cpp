// Tests of the date texts the windows paint: a draw's date padded and counted, widened for the
// panel, the month header and the month grid's cells, against worked dates and against the
// standard library's calendar.
#include "views/date_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/draw_calendar.h"
#include "own_dates.h"

namespace lk {
namespace {

namespace chr = std::chrono;

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct PanelCase {
  int index;
  std::string text;          // the short form
  std::size_t panel_length;  // the short form widened to at least 50
};

class PanelDateTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelDateTest, TheShortFormWidenedEvenly) {
  const PanelCase& c = GetParam();
  const std::string panel = PanelDateText(c.index);
  ASSERT_EQ(panel.size(), c.panel_length);
  const std::size_t margin = (panel.size() - c.text.size()) / 2;
  EXPECT_EQ(panel, Spaces(static_cast<int>(margin)) + c.text + Spaces(static_cast<int>(margin)));
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, PanelDateTest,
                         ::testing::Values(PanelCase{0, "Friday May 24, 1991", 51},
                                           PanelCase{1, "Tuesday May 28, 1991", 50},
                                           PanelCase{2, "Friday May 31, 1991", 51},
                                           PanelCase{3, "Tuesday June  4, 1991", 51},
                                           PanelCase{63, "Tuesday December 31, 1991", 51},
                                           PanelCase{64, "Friday January  3, 1992", 51},
                                           PanelCase{80, "Friday February 28, 1992", 50},
                                           PanelCase{81, "Tuesday March  3, 1992", 50},
                                           PanelCase{394, "Friday March  3, 1995", 51},
                                           PanelCase{601, "Tuesday February 25, 1997", 51},
                                           PanelCase{602, "Friday February 28, 1997", 50},
                                           PanelCase{915, "Tuesday February 29, 2000", 51},
                                           PanelCase{916, "Friday March  3, 2000", 51}));

TEST(DateCountText, PadsTheDateAndCountsDraws) {
  const std::pair<int, std::string> cases[] = {
      {0, "Friday May 24, 1991" + Spaces(10) + " (1 Draw)"},
      {1, "Tuesday May 28, 1991" + Spaces(9) + " (2 Draws)"},
      {601, "Tuesday February 25, 1997" + Spaces(4) + " (602 Draws)"},
      {602, "Friday February 28, 1997" + Spaces(5) + " (603 Draws)"},
  };
  for (const auto& [index, text] : cases) EXPECT_EQ(DateCountText(index), text) << index;
}

TEST(MonthHeaderText, WidenedToAtLeastThirty) {
  const std::pair<std::pair<int, int>, std::string> cases[] = {
      {{1991, 5}, Spaces(11) + "May  1991" + Spaces(11)},
      {{1992, 6}, Spaces(10) + "June  1992" + Spaces(10)},
      {{1991, 9}, Spaces(8) + "September  1991" + Spaces(8)},
      {{1997, 2}, Spaces(8) + "February  1997" + Spaces(8)},
  };
  for (const auto& [ym, text] : cases)
    EXPECT_EQ(MonthHeaderText(ym.first, ym.second), text) << ym.first << "-" << ym.second;
  EXPECT_EQ(MonthHeaderText(1991, 5).size(), 31u);
}

std::string Cell(int day) { return day < 10 ? " " + std::to_string(day) : std::to_string(day); }

TEST(MonthGrid, February1997) {
  const MonthGridCells g = MonthGrid(1997, 2);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(g[0][j], "  ") << j;
  EXPECT_EQ(g[0][6], " 1");
  for (int j = 0; j < 6; ++j) EXPECT_EQ(g[4][j], Cell(23 + j)) << j;
  EXPECT_EQ(g[4][6], "  ");
  for (int j = 0; j < 7; ++j) EXPECT_EQ(g[5][j], "  ") << j;
}

TEST(MonthGrid, LastDaysReachRowSix) {
  const MonthGridCells august = MonthGrid(1992, 8);
  EXPECT_EQ(august[0][6], " 1");
  EXPECT_EQ(august[5][1], "31");
  EXPECT_EQ(august[5][2], "  ");
  const MonthGridCells february = MonthGrid(2000, 2);
  EXPECT_EQ(february[4][2], "29");  // the first is a Tuesday
  EXPECT_EQ(february[4][3], "  ");
}

TEST(MonthGrid, MatchesTheCalendarFrom1901To2199) {
  for (int year = 1901; year <= 2199; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const chr::year_month ym{chr::year{year}, chr::month{month}};
      const int first = static_cast<int>(chr::weekday{chr::sys_days{ym / 1}}.c_encoding());
      const int days = static_cast<int>(static_cast<unsigned>((ym / chr::last).day()));
      const MonthGridCells g = MonthGrid(year, static_cast<int>(month));
      for (int cell = 0; cell < 42; ++cell) {
        const int day = cell - first + 1;
        const std::string expected = day >= 1 && day <= days ? Cell(day) : "  ";
        ASSERT_EQ(g[cell / 7][cell % 7], expected) << year << "-" << month << " cell " << cell;
      }
    }
  }
}

TEST(OwnDatesTexts, CountAndPanelNameTheDrawsOwnDays) {
  const DrawStore store = testing_dates::DailyStore(9535);
  const DrawCalendar calendar(store);
  const int newest = store.TotalDraws() - 1;
  EXPECT_EQ(CountText(calendar, newest), "Tuesday June 16, 2020         (9535 Draws)");
  EXPECT_EQ(PanelText(calendar, 3).size(), 51u);
  // The calendar's own history keeps every text as it is.
  const DrawStore builtin = DrawStore::Builtin();
  const DrawCalendar rule(builtin);
  EXPECT_EQ(CountText(rule, 601), DateCountText(601));
}

}  // namespace
}  // namespace lk
