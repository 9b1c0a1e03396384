#include "views/window_factory.h"

#include "views/conjunction_window.h"
#include "views/date_select_window.h"
#include "views/entry_window.h"
#include "views/frequency_chart_window.h"
#include "views/frequency_window.h"
#include "views/overdue_window.h"
#include "views/patterns_window.h"
#include "views/random_window.h"
#include "views/regression_window.h"
#include "views/skip_table_window.h"
#include "views/trend_graph_window.h"

namespace lk {

std::unique_ptr<LotteryWindow> MakeProgramWindow(WindowContext& context, AppState state,
                                                 LotteryWindow* parent) {
  // No default: a state added to the table without a class here does not compile quietly.
  switch (state) {
    case AppState::kMain:
      return nullptr;
    case AppState::kFrequency:
      return std::make_unique<FrequencyWindow>(context, parent);
    case AppState::kRegression:
      return std::make_unique<RegressionWindow>(context, parent);
    case AppState::kConjunction:
      return std::make_unique<ConjunctionWindow>(context, parent);
    case AppState::kOverdue:
      return std::make_unique<OverdueWindow>(context, parent);
    case AppState::kChartSelect:
      return std::make_unique<ChartSelectWindow>(context, parent);
    case AppState::kPatterns:
      return std::make_unique<PatternsWindow>(context, parent);
    case AppState::kEntrySelect:
      return std::make_unique<EntrySelectWindow>(context, parent);
    case AppState::kGraphSelect:
      return std::make_unique<GraphSelectWindow>(context, parent);
    case AppState::kSkipTable:
      return std::make_unique<SkipTableWindow>(context, parent);
    case AppState::kRandom:
      return std::make_unique<RandomWindow>(context, parent);
    case AppState::kFrequencyChart:
      return std::make_unique<FrequencyChartWindow>(context, parent);
    case AppState::kTrendGraph:
      return std::make_unique<TrendGraphWindow>(context, parent);
    case AppState::kEntry:
      return std::make_unique<EntryWindow>(context, parent);
  }
  return nullptr;
}

}  // namespace lk
