#include "ui/window_table.h"

#include <array>
#include <cstddef>

#include "ui/command_ids.h"

namespace lk {

namespace {

using S = AppState;

constexpr std::array<WindowRow, 14> kWindows = {{
    {S::kMain, "LotteryWindow", "Larkstead 'Vorrel 5' Lottery Analyzer", "MENUM", S::kMain, 0},
    {S::kFrequency, "FrequencyWindow", "Frequency Analyzer", "MENU1", S::kMain,
     kIdFrequencyAnalyses},
    {S::kRegression, "RegressionWindow", "Regression Analyzer", "MENU2", S::kMain,
     kIdRegressionAnalyses},
    {S::kConjunction, "ConjunctionWindow", "Conjunction Analyzer", "MENU3", S::kMain,
     kIdConjunctionAnalyses},
    {S::kOverdue, "OverdueWindow", "'OVERDUE' Chart", "MENU4", S::kMain, kIdOverdueChart},
    {S::kChartSelect, "ChartSelectWindow", "Frequency Chart - Select Date", "MENU5", S::kMain,
     kIdFrequencyChart},
    {S::kPatterns, "PatternsWindow", "Patterns", "MENU6", S::kMain, kIdPatterns},
    {S::kEntrySelect, "EntrySelectWindow", "Enter New or Change Old Data - Select Date", "MENU7",
     S::kMain, kIdEnterData},
    {S::kGraphSelect, "GraphSelectWindow", "Archives - Trend Graph Select Date", "MENU8", S::kMain,
     kIdArchives},
    {S::kSkipTable, "SkipTableWindow", "Skipping Habit Table", "MENU9", S::kMain, kIdSkipTable},
    {S::kRandom, "RandomWindow", "Random Numbers Generator", "MENU0", S::kMain, kIdRandomGenerator},
    {S::kFrequencyChart, "FrequencyChartWindow", "Frequency Chart", "MENU_1", S::kChartSelect,
     kIdOpenSecondLevel, kCmdChartSelectHelp, CursorMenu::kGrayed},
    {S::kTrendGraph, "TrendGraphWindow", "Trend Graph", "MENU_2", S::kGraphSelect,
     kIdOpenSecondLevel, kCmdGraphSelectHelp, CursorMenu::kGrayed},
    {S::kEntry, "EntryWindow", "Enter New Data", "MENU_3", S::kEntrySelect, kIdOpenSecondLevel,
     kCmdEntrySelectHelp, CursorMenu::kKept},
}};

constexpr bool RowsInStateOrder() {
  for (std::size_t i = 0; i < kWindows.size(); ++i) {
    if (static_cast<std::size_t>(kWindows[i].state) != i) return false;
  }
  return true;
}
static_assert(RowsInStateOrder(), "WindowOf indexes the table by state");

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

}  // namespace lk
