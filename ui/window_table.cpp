#include "ui/window_table.h"

#include <array>
#include <cstddef>

#include "ui/command_ids.h"

namespace lk {

namespace {

using S = AppState;

using C = DateCursorUse;

constexpr std::array<WindowRow, 14> kWindows = {{
    {S::kMain, "LotteryWindow", "Larkstead 'Vorrel 5' Lottery Analyzer", "MENUM", "main", S::kMain,
     0},
    {S::kFrequency,
     "FrequencyWindow",
     "Frequency Analyzer",
     "MENU1",
     "frequency",
     S::kMain,
     kIdFrequencyAnalyses,
     {"Frequency Analyses", 10, 260, 229, 35}},
    {S::kRegression,
     "RegressionWindow",
     "Regression Analyzer",
     "MENU2",
     "regression",
     S::kMain,
     kIdRegressionAnalyses,
     {"Regression Analyses", 30, 295, 229, 35}},
    {S::kConjunction,
     "ConjunctionWindow",
     "Conjunction Analyzer",
     "MENU3",
     "conjunction",
     S::kMain,
     kIdConjunctionAnalyses,
     {"Conjunction Analyses", 50, 330, 229, 35}},
    {S::kOverdue,
     "OverdueWindow",
     "'OVERDUE' Chart",
     "MENU4",
     "overdue",
     S::kMain,
     kIdOverdueChart,
     {"'OVERDUE' Chart", 70, 365, 229, 35}},
    {S::kChartSelect,
     "ChartSelectWindow",
     "Frequency Chart - Select Date",
     "MENU5",
     "chart-select",
     S::kMain,
     kIdFrequencyChart,
     {"Frequency Chart", 90, 400, 229, 35},
     C::kArchive,
     {"Select End-Date for the Chart using Calendar", 330, 276}},
    {S::kPatterns,
     "PatternsWindow",
     "Patterns",
     "MENU6",
     "patterns",
     S::kMain,
     kIdPatterns,
     {"Patterns", 399, 260, 229, 35}},
    {S::kEntrySelect,
     "EntrySelectWindow",
     "Enter New or Change Old Data - Select Date",
     "MENU7",
     "entry-select",
     S::kMain,
     kIdEnterData,
     {"Enter New or Change Old Data", 339, 365, 229, 35},
     C::kEntry,
     {"Please use Calendar to Select the Date", 350, 276}},
    {S::kGraphSelect,
     "GraphSelectWindow",
     "Archives - Trend Graph Select Date",
     "MENU8",
     "graph-select",
     S::kMain,
     kIdArchives,
     {"Archives and Trend Analyses", 359, 330, 229, 35},
     C::kArchive,
     {"Select Start-Date for the Graph using Calendar", 324, 276}},
    {S::kSkipTable,
     "SkipTableWindow",
     "Skipping Habit Table",
     "MENU9",
     "skip-table",
     S::kMain,
     kIdSkipTable,
     {"Skipping Habit Table", 379, 295, 229, 35},
     C::kNone,
     {},
     0,
     CursorMenu::kKept,
     ParameterView::kRedrawnInPlace},
    {S::kRandom,
     "RandomWindow",
     "Random Numbers Generator",
     "MENU0",
     "random",
     S::kMain,
     kIdRandomGenerator,
     {"Random Generator", 319, 400, 229, 35}},
    {S::kFrequencyChart,
     "FrequencyChartWindow",
     "Frequency Chart",
     "MENU_1",
     "frequency-chart",
     S::kChartSelect,
     kIdOpenSecondLevel,
     {},
     C::kArchive,
     {},
     kCmdChartSelectHelp,
     CursorMenu::kGrayed},
    {S::kTrendGraph,
     "TrendGraphWindow",
     "Trend Graph",
     "MENU_2",
     "trend-graph",
     S::kGraphSelect,
     kIdOpenSecondLevel,
     {},
     C::kArchive,
     {},
     kCmdGraphSelectHelp,
     CursorMenu::kGrayed},
    {S::kEntry,
     "EntryWindow",
     "Enter New Data",
     "MENU_3",
     "entry",
     S::kEntrySelect,
     kIdOpenSecondLevel,
     {},
     C::kEntry,
     {},
     kCmdEntrySelectHelp,
     CursorMenu::kKept},
}};

constexpr bool RowsInStateOrder() {
  for (std::size_t i = 0; i < kWindows.size(); ++i) {
    if (static_cast<std::size_t>(kWindows[i].state) != i) return false;
  }
  return true;
}
static_assert(RowsInStateOrder(), "WindowOf indexes the table by state");

// A first-level window has its button on the main window; a second-level window shows the
// cursor of the selection window it is opened from, and only a selection window has a prompt.
constexpr bool OpenersAgree() {
  for (const WindowRow& row : kWindows) {
    if (row.state == S::kMain) continue;
    const bool first_level = row.opened_from == S::kMain;
    if (first_level != (row.button.text != nullptr)) return false;
    if (!first_level && row.cursor != kWindows[static_cast<std::size_t>(row.opened_from)].cursor)
      return false;
    if ((row.prompt.text != nullptr) != (first_level && row.cursor != DateCursorUse::kNone))
      return false;
  }
  return true;
}
static_assert(OpenersAgree(), "the openers, cursors and prompts of the window table disagree");

}  // namespace

std::span<const WindowRow> WindowTable() { return kWindows; }

const WindowRow& WindowOf(AppState state) { return kWindows[static_cast<std::size_t>(state)]; }

const WindowRow* WindowOpenedBy(AppState from, int id) {
  for (const WindowRow& row : kWindows) {
    if (row.state != S::kMain && row.opened_from == from && row.opener == id) return &row;
  }
  return nullptr;
}

bool IsSecondLevel(AppState state) { return WindowOf(state).opened_from != S::kMain; }

const WindowRow* WindowNamed(std::string_view render_name) {
  for (const WindowRow& row : kWindows) {
    if (render_name == row.render_name) return &row;
  }
  return nullptr;
}

}  // namespace lk
