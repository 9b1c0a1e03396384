// The fairness report of 9,535 draws with 10,000 simulated fair histories on every core, timed
// beside one simulated history's generation in the same loop: the ratio says how close the
// whole report is to the simulations' own cost spread over the cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <variant>
#include <vector>

#include "core/draw_store.h"
#include "core/fairness_tests.h"

namespace lk {
namespace {

constexpr int kReportDraws = 9535;

// The built-in history grown with fair draws (fixed seed) to kReportDraws.
const DrawStore& ReportStore() {
  static const DrawStore store = [] {
    const DrawStore builtin = DrawStore::Builtin();
    std::vector<DrawRecord> draws = builtin.Archive();
    std::mt19937_64 g(9535);
    std::uniform_int_distribution<int> pick(1, kNumberCount);
    while (static_cast<int>(draws.size()) < kReportDraws) {
      std::array<int, kNumbersPerDraw> n{};
      for (int i = 0; i < kNumbersPerDraw; ++i) {
        int v = 0;
        do {
          v = pick(g);
        } while (std::find(n.begin(), n.begin() + i, v) != n.begin() + i);
        n[static_cast<std::size_t>(i)] = v;
      }
      std::sort(n.begin(), n.end());
      DrawRecord r;
      for (int i = 0; i < kNumbersPerDraw; ++i) {
        r.numbers[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(n[static_cast<std::size_t>(i)]);
      }
      draws.push_back(r);
    }
    return std::get<DrawStore>(DrawStore::FromDraws(draws, builtin.HeaderBytes()));
  }();
  return store;
}

void BM_FairnessReportBesideOneSimulation(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const DrawStore& store = ReportStore();
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  FairnessOptions options;
  options.sims = kDefaultFairnessSims;
  double report_s = 0;
  double one_s = 0;
  std::uint64_t index = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const auto report = ComputeFairnessReport(store, {0, kReportDraws}, "bench", options);
    const auto t1 = Clock::now();
    const DrawTally tally = SimulateFairTally(kReportDraws, options.seed, index++);
    benchmark::DoNotOptimize(PairStatistic(tally) + SkipStatistic(tally) + RepeatStatistic(tally));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(report);
    const double r = std::chrono::duration<double>(t1 - t0).count();
    report_s += r;
    one_s += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(r);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["report_s"] = report_s / n;
  state.counters["one_history_ms"] = one_s / n * 1e3;
  state.counters["cores"] = cores;
  // 1 would be the simulations alone, perfectly spread over the cores.
  state.counters["report_over_sims_cost"] = (report_s / n) / (one_s / n * options.sims / cores);
  state.SetLabel("9,535 draws, 10,000 fair histories");
}
BENCHMARK(BM_FairnessReportBesideOneSimulation)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lk
