#include "views/window_factory.h"

#include <utility>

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

std::unique_ptr<LotteryWindow> MakeProgramWindow(WindowContext& context, int app_state,
                                                 LotteryWindow* parent, std::string title) {
  switch (app_state) {
    case 1: return std::make_unique<FrequencyWindow>(context, parent, std::move(title));
    case 2: return std::make_unique<RegressionWindow>(context, parent, std::move(title));
    case 3: return std::make_unique<ConjunctionWindow>(context, parent, std::move(title));
    case 4: return std::make_unique<OverdueWindow>(context, parent, std::move(title));
    case 5: return std::make_unique<ChartSelectWindow>(context, parent, std::move(title));
    case 6: return std::make_unique<PatternsWindow>(context, parent, std::move(title));
    case 7: return std::make_unique<EntrySelectWindow>(context, parent, std::move(title));
    case 8: return std::make_unique<GraphSelectWindow>(context, parent, std::move(title));
    case 9: return std::make_unique<SkipTableWindow>(context, parent, std::move(title));
    case 10: return std::make_unique<RandomWindow>(context, parent, std::move(title));
    case 11: return std::make_unique<FrequencyChartWindow>(context, parent, std::move(title));
    case 12: return std::make_unique<TrendGraphWindow>(context, parent, std::move(title));
    case 13: return std::make_unique<EntryWindow>(context, parent, std::move(title));
  }
  return nullptr;
}

}  // namespace lk
