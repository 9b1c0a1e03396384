// The PDF report of the whole history beside its floor, measured in the same run: rendering
// the same windows one by one as `lottery-history render` does. The report should take at most
// twice that, and under a second.
#include <benchmark/benchmark.h>

#include <variant>

#include "bench_support.h"
#include "qt/history_report.h"
#include "qt/offscreen_render.h"

namespace lk {
namespace {

void BM_RenderEveryWindow(benchmark::State& state) {
  ViewFont();  // the GUI application the windows need
  const DrawStore& store = BuiltinStore();
  const auto planned = PlanReportWindows(store, std::nullopt);
  const auto& windows = std::get<std::vector<ReportWindowPage>>(planned);
  for (auto _ : state) {
    for (const ReportWindowPage& page : windows) {
      auto picture = RenderWindow(store, page.request);
      benchmark::DoNotOptimize(picture);
    }
  }
}
BENCHMARK(BM_RenderEveryWindow)->Unit(benchmark::kMillisecond);

void BM_HistoryReport(benchmark::State& state) {
  ViewFont();
  const DrawStore& store = BuiltinStore();
  ReportRequest request;
  request.history_name = "the built-in history";
  for (auto _ : state) {
    auto pdf = MakeHistoryReport(store, request);
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_HistoryReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lk

namespace lk {
namespace {

// The report's text pages alone (the fairness report's simulation is most of them).
void BM_ReportTexts(benchmark::State& state) {
  const DrawStore& store = BuiltinStore();
  ReportRequest request;
  request.history_name = "the built-in history";
  for (auto _ : state) {
    auto parts = ReportTextParts(store, request);
    benchmark::DoNotOptimize(parts);
  }
}
BENCHMARK(BM_ReportTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lk
