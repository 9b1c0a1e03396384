// Every window's repaint, unchanged, opened as a user opens it: the whole client area painted
// again and read as the screen reads it, beside one full-frame fill in the same loop.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "bench/window_bench.h"

namespace lk {
namespace {

void BM_WindowPaint(benchmark::State& state, WindowRoute route, bool full_store) {
  const DrawStore& store = full_store ? FullStore() : BuiltinStore();
  OpenedWindow opened(store, route);
  LotteryWindow& window = opened.Window();
  TimeBesideFill(state, [&](std::size_t) {
    OpenedWindow::PaintWhole(window);
    benchmark::DoNotOptimize(window.WindowCanvas().Bits());
  });
  SetStoreLabel(state, store);
}

[[maybe_unused]] const bool kRegistered = [] {
  std::size_t count = 0;
  const WindowRoute* routes = Routes(count);
  for (const bool full : {false, true}) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name =
          std::string("BM_WindowPaint/") + routes[i].name + (full ? "/full" : "/builtin");
      benchmark::RegisterBenchmark(name.c_str(), BM_WindowPaint, routes[i], full)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace lk
