// Timings of the Patterns, Skipping Habit Table and Random Numbers Generator views: compute
// alone and compute with a full paint, on the built-in history and on a 50,000-draw one.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/bench_support.h"
#include "core/draw_store.h"
#include "core/random_numbers.h"
#include "raster/canvas.h"
#include "views/patterns_window.h"
#include "views/random_window.h"
#include "views/skip_table_window.h"

namespace lk {
namespace {

// --- Patterns -----------------------------------------------------------------------------------

void BM_PatternsCompute(benchmark::State& state) {
  const RecentDrawTable recent = StoreOf(state).BuildRecentDraws();
  for (auto _ : state) benchmark::DoNotOptimize(ComputePatterns(recent, 17));
  SetDrawsLabel(state);
}
BENCHMARK(BM_PatternsCompute)->Arg(0)->Arg(1);

void BM_PatternsComputePaint(benchmark::State& state) {
  const RecentDrawTable recent = StoreOf(state).BuildRecentDraws();
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintPatternsStatic(dc);
    PaintPatterns(dc, ComputePatterns(recent, 17));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetDrawsLabel(state);
}
BENCHMARK(BM_PatternsComputePaint)->Arg(0)->Arg(1);

// --- Skipping Habit Table (second argument: DrawsToTest) -----------------------------------------

void BM_SkipTableCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int draws_to_test = static_cast<int>(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeSkipTable(store.Archive(), 6, draws_to_test));
  SetDrawsLabel(state);
}
BENCHMARK(BM_SkipTableCompute)->Args({0, 1})->Args({0, 6})->Args({1, 1})->Args({1, 6});

void BM_SkipTableComputePaint(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int draws_to_test = static_cast<int>(state.range(1));
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintSkipTableStatic(dc);
    PaintSkipTable(dc, ComputeSkipTable(store.Archive(), 6, draws_to_test));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetDrawsLabel(state);
}
BENCHMARK(BM_SkipTableComputePaint)->Args({0, 1})->Args({0, 6})->Args({1, 1})->Args({1, 6});

// The redraw alone, as a menu choice runs it.
void BM_SkipTableRedraw(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  Canvas dc;
  dc.SetFont(&ViewFont());
  PaintSkipTableStatic(dc);
  for (auto _ : state) {
    PaintSkipTable(dc, ComputeSkipTable(store.Archive(), 6, 6));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetDrawsLabel(state);
}
BENCHMARK(BM_SkipTableRedraw)->Arg(0)->Arg(1);

// --- Random Numbers Generator (uses no history) ----------------------------------------------

void BM_RandomCompute(benchmark::State& state) {
  std::array<int, 5> numbers{};
  std::uint64_t seed = 1;
  for (auto _ : state) {
    DrawRandomSet(numbers, seed++);
    SortRandomNumbers(numbers);
    benchmark::DoNotOptimize(ComputeRandom(numbers));
  }
}
BENCHMARK(BM_RandomCompute);

void BM_RandomComputePaint(benchmark::State& state) {
  std::array<int, 5> numbers{};
  std::uint64_t seed = 1;
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    DrawRandomSet(numbers, seed++);
    SortRandomNumbers(numbers);
    PaintRandom(dc, ComputeRandom(numbers));
    benchmark::DoNotOptimize(dc.Bits());
  }
}
BENCHMARK(BM_RandomComputePaint);

}  // namespace
}  // namespace lk
