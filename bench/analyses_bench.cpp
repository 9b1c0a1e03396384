// Timings of the Frequency, Regression, Conjunction and 'OVERDUE' views: compute alone and
// compute with a full paint, on the built-in history and on a 50,000-draw one.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/draw_store.h"
#include "raster/canvas.h"
#include "views/conjunction_window.h"
#include "views/frequency_window.h"
#include "views/overdue_window.h"
#include "views/regression_window.h"

namespace lk {
namespace {

// The last 208 draws of the built-in history (arg 0) or of the 50,000-draw one (arg 1).
const RecentDrawTable& Recent(int large) {
  static const RecentDrawTable builtin = BuiltinStore().BuildRecentDraws();
  static const RecentDrawTable grown = LargeStore().BuildRecentDraws();
  return large != 0 ? grown : builtin;
}

void BM_FrequencyCompute(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeFrequency(recent, 1));
}
void BM_FrequencyPaint(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintFrequency(dc, ComputeFrequency(recent, 1));
    benchmark::DoNotOptimize(dc.Bits());
  }
}

void BM_RegressionCompute(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeRegression(recent, 1));
}
void BM_RegressionPaint(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintRegression(dc, ComputeRegression(recent, 1));
    benchmark::DoNotOptimize(dc.Bits());
  }
}
void BM_RealText(benchmark::State& state) {
  double x = -0.0417;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RealText(x, 4));
    x += 1e-9;
  }
}

void BM_ConjunctionCompute(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeConjunction(recent, 1, 1));
}
void BM_ConjunctionPaint(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintConjunction(dc, ComputeConjunction(recent, 1, 1));
    benchmark::DoNotOptimize(dc.Bits());
  }
}

void BM_OverdueCompute(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ComputeOverdue(recent));
}
void BM_OverduePaint(benchmark::State& state) {
  const RecentDrawTable& recent = Recent(static_cast<int>(state.range(0)));
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintOverdue(dc, ComputeOverdue(recent));
    benchmark::DoNotOptimize(dc.Bits());
  }
}

// Arg 0: built-in history; arg 1: 50,000 draws.
BENCHMARK(BM_FrequencyCompute)->Arg(0)->Arg(1);
BENCHMARK(BM_FrequencyPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegressionCompute)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegressionPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealText);
BENCHMARK(BM_ConjunctionCompute)->Arg(0)->Arg(1);
BENCHMARK(BM_ConjunctionPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverdueCompute)->Arg(0)->Arg(1);
BENCHMARK(BM_OverduePaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lk
