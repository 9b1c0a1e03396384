// Timings of the Patterns, Skipping Habit Table and Random Numbers Generator views: compute
// alone and compute with a full paint, on the built-in history and on a 50,000-draw one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "core/draw_store.h"
#include "core/random_numbers.h"
#include "ui/canvas.h"
#include "ui/qt/bundled_font.h"
#include "views/patterns_window.h"
#include "views/random_window.h"
#include "views/skip_table_window.h"

namespace lk {
namespace {

// The bundled font needs a GUI application; another benchmark file may have made one already.
const Font& ViewFont() {
  static int argc = 1;
  static char name[] = "lk_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
  }
  return BundledFont();
}

const DrawStore& BuiltinStore() {
  static const DrawStore store = DrawStore::Builtin();
  return store;
}

// The built-in history grown to 50,000 draws with random valid ones (fixed seed).
const DrawStore& LargeStore() {
  static const DrawStore store = [] {
    DrawStore s = DrawStore::Builtin();
    std::mt19937 gen(20240501);
    std::uniform_int_distribution<int> pick(1, 39);
    while (s.TotalDraws() < 50000) {
      std::array<int, 5> n{};
      for (std::size_t i = 0; i < 5; ++i) {
        do n[i] = pick(gen);
        while (std::count(n.begin(), n.begin() + static_cast<long>(i), n[i]) > 0);
      }
      std::sort(n.begin(), n.end());
      DrawRecord d;
      for (std::size_t i = 0; i < 5; ++i) d.numbers[i] = static_cast<std::uint8_t>(n[i]);
      if (s.AppendDraw(d).has_value()) break;
    }
    return s;
  }();
  return store;
}

const DrawStore& StoreOf(const benchmark::State& state) {
  return state.range(0) == 0 ? BuiltinStore() : LargeStore();
}

void SetLabel(benchmark::State& state) {
  state.SetLabel(std::to_string(StoreOf(state).TotalDraws()) + " draws");
}

// --- Patterns -----------------------------------------------------------------------------------

void BM_PatternsCompute(benchmark::State& state) {
  const RecentDrawTable recent = StoreOf(state).BuildRecentDraws();
  for (auto _ : state) benchmark::DoNotOptimize(ComputePatterns(recent, 17));
  SetLabel(state);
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
  SetLabel(state);
}
BENCHMARK(BM_PatternsComputePaint)->Arg(0)->Arg(1);

// --- Skipping Habit Table (second argument: DrawsToTest) -----------------------------------------

void BM_SkipTableCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int draws_to_test = static_cast<int>(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeSkipTable(store.Archive(), 6, draws_to_test));
  SetLabel(state);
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
  SetLabel(state);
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
  SetLabel(state);
}
BENCHMARK(BM_SkipTableRedraw)->Arg(0)->Arg(1);

// --- Random Numbers Generator (uses no history)
// ---------------------------------------------------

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
