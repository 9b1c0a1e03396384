// Matching is the whole work of the tickets check and the back-test: each is timed in one loop
// beside its floor, a loop that reads the same draws' bytes the work is defined over and does
// nothing else, and reported as the ratio work / floor and in milliseconds on one core.
//  - 1,000 tickets against a full history (53,248 draws): the floor reads every draw once for
//    every ticket.
//  - backtest all with 1,000 random runs over 9,535 draws: the floor reads, for every tested
//    draw and every rule, the draws the rule picks from (its window before the draw) and the
//    draw it is matched against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <variant>
#include <vector>

#include "bench/bench_support.h"
#include "core/backtest.h"
#include "core/tickets.h"

namespace lk {
namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

// Runs `floor` and `work` once each per iteration, alternating which goes first, and reports
// the median of each in milliseconds and the median per-iteration ratio work / floor.
void TimeBesideFloor(benchmark::State& state, const std::function<void()>& floor,
                     const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> floor_ms, work_ms, ratios;
  auto time = [](const std::function<void()>& run) {
    const auto t0 = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  std::size_t i = 0;
  for (auto _ : state) {
    double f = 0;
    double w = 0;
    if (i++ % 2 == 0) {
      f = time(floor);
      w = time(work);
    } else {
      w = time(work);
      f = time(floor);
    }
    state.SetIterationTime(w * 1e-3);
    floor_ms.push_back(f);
    work_ms.push_back(w);
    ratios.push_back(f > 0 ? w / f : 0);
  }
  state.counters["floor_ms"] = Median(floor_ms);
  state.counters["work_ms"] = Median(work_ms);
  state.counters["ratio"] = Median(ratios);
}

// The sum of the bytes of draws first .. end - 1, read as the one block of bytes they are:
// what reading them costs.
unsigned ReadDraws(std::span<const DrawRecord> draws, int first, int end) {
  static_assert(sizeof(DrawRecord) == kNumbersPerDraw);
  first = std::max(first, 0);
  if (end <= first) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(draws.data() + first);
  const std::size_t size = static_cast<std::size_t>(end - first) * sizeof(DrawRecord);
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
  return sum;
}

std::vector<TicketLine> RandomTickets(int n) {
  std::mt19937 gen(2022);
  std::array<std::uint8_t, 39> pool{};
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<std::uint8_t>(i + 1);
  std::vector<TicketLine> tickets(static_cast<std::size_t>(n));
  for (TicketLine& t : tickets) {
    std::shuffle(pool.begin(), pool.end(), gen);
    std::copy(pool.begin(), pool.begin() + 5, t.ticket.numbers.begin());
    std::sort(t.ticket.numbers.begin(), t.ticket.numbers.end());
  }
  return tickets;
}

void BM_ThousandTicketsAgainstAFullHistory(benchmark::State& state) {
  const DrawStore& store = FullStore();
  const std::vector<TicketLine> tickets = RandomTickets(kMaxTickets);
  const std::span<const DrawRecord> draws = store.Archive();
  const int n = store.TotalDraws();
  TimeBesideFloor(
      state,
      [&] {
        for (std::size_t t = 0; t < tickets.size(); ++t) {
          benchmark::DoNotOptimize(ReadDraws(draws, 0, n));
          benchmark::ClobberMemory();
        }
      },
      [&] {
        const TicketsCheck check = CheckTickets(store, tickets, {0, n}, std::nullopt);
        benchmark::DoNotOptimize(check.all.tiers[0].hits);
      });
  state.SetLabel(std::to_string(n) + " draws, " + std::to_string(tickets.size()) + " tickets");
}
BENCHMARK(BM_ThousandTicketsAgainstAFullHistory)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BacktestAllOverARealGamesLength(benchmark::State& state) {
  constexpr int kDraws = 9535;
  const std::vector<DrawRecord> first(FullStore().Archive().begin(),
                                      FullStore().Archive().begin() + kDraws);
  const DrawStore store = std::get<DrawStore>(DrawStore::FromDraws(first, {200, 0, 0}));
  const std::span<const DrawRecord> draws = store.Archive();
  const std::vector<PickRule> rules = AllRules();
  const DrawSpan tested = std::get<DrawSpan>(TestedSpan({0, kDraws}));
  TimeBesideFloor(
      state,
      [&] {
        for (const PickRule& rule : rules) {
          const int window = rule.kind == RuleKind::kOverdue  ? kRuleLookBack
                             : rule.kind == RuleKind::kRandom ? 0
                                                              : rule.window;
          for (int i = tested.first; i < tested.end; ++i) {
            benchmark::DoNotOptimize(ReadDraws(draws, i - window, i + 1));
          }
          benchmark::ClobberMemory();
        }
      },
      [&] {
        const Backtest bt = RunBacktest(store, rules, {0, kDraws}, BacktestOptions{});
        benchmark::DoNotOptimize(bt.rules.front().tiers[0].hits);
      });
  state.SetLabel(std::to_string(tested.Count()) + " tested draws, 14 rules, 1000 runs");
}
BENCHMARK(BM_BacktestAllOverARealGamesLength)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lk
