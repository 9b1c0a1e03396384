#include "views/window_factory.h"

#include <array>
#include <string_view>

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

namespace {

using Maker = std::unique_ptr<LotteryWindow> (*)(WindowContext& context, LotteryWindow* parent);

template <typename Window>
std::unique_ptr<LotteryWindow> Make(WindowContext& context, LotteryWindow* parent) {
  return std::make_unique<Window>(context, parent);
}

struct WindowClass {
  std::string_view name;  // as the window table's class column names it
  Maker make;
};

// Every program window class; the window table says which one a state opens.
constexpr std::array<WindowClass, 13> kClasses = {{
    {"FrequencyWindow", Make<FrequencyWindow>},
    {"RegressionWindow", Make<RegressionWindow>},
    {"ConjunctionWindow", Make<ConjunctionWindow>},
    {"OverdueWindow", Make<OverdueWindow>},
    {"ChartSelectWindow", Make<ChartSelectWindow>},
    {"PatternsWindow", Make<PatternsWindow>},
    {"EntrySelectWindow", Make<EntrySelectWindow>},
    {"GraphSelectWindow", Make<GraphSelectWindow>},
    {"SkipTableWindow", Make<SkipTableWindow>},
    {"RandomWindow", Make<RandomWindow>},
    {"FrequencyChartWindow", Make<FrequencyChartWindow>},
    {"TrendGraphWindow", Make<TrendGraphWindow>},
    {"EntryWindow", Make<EntryWindow>},
}};

const WindowClass* ClassNamed(std::string_view name) {
  for (const WindowClass& c : kClasses) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<LotteryWindow> MakeProgramWindow(WindowContext& context, AppState state,
                                                 LotteryWindow* parent) {
  if (state == AppState::kMain) return nullptr;
  const WindowClass* window_class = ClassNamed(WindowOf(state).window_class);
  return window_class != nullptr ? window_class->make(context, parent) : nullptr;
}

}  // namespace lk
