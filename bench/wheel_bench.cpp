// Timings of wheels: the exhaustive proof of a 300-ticket wheel over 20 numbers (4 if 5) beside
// a plain check of the same subsets, and the size a 10-second search reaches on every core for
// each promise and V = 6..20, beside the best known size (run it with
// --benchmark_filter=BM_WheelGoal; each case takes its full time unless it reaches the best
// known size first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "core/wheel.h"

namespace lk {
namespace {

std::vector<int> FirstNumbers(int v) {
  std::vector<int> numbers;
  for (int n = 1; n <= v; ++n) numbers.push_back(n);
  return numbers;
}

// A wheel of 1..20 that keeps 4 if 5, padded with random tickets to 300, so that the proof
// goes through every subset to the end.
const std::vector<WheelTicket>& ProofWheel() {
  static const std::vector<WheelTicket> wheel = [] {
    const std::vector<int> numbers = FirstNumbers(20);
    WheelSearchOptions options;
    options.max_rounds = 2;
    options.threads = 1;
    std::vector<WheelTicket> w = SearchWheel(numbers, {4, 5}, options).tickets;
    std::mt19937 rng(5);
    while (w.size() < 300) {
      std::vector<int> pool = numbers;
      std::shuffle(pool.begin(), pool.end(), rng);
      WheelTicket t{pool[0], pool[1], pool[2], pool[3], pool[4]};
      std::sort(t.begin(), t.end());
      w.push_back(t);
    }
    w.resize(300);
    return w;
  }();
  return wheel;
}

// The same question answered plainly: every 5-subset of 1..20 against the tickets in order,
// counting common numbers by comparing sorted lists.
bool PlainCheck(const std::vector<WheelTicket>& tickets) {
  std::array<int, 5> s{0, 1, 2, 3, 4};
  bool keeps = true;
  while (true) {
    bool met = false;
    for (const WheelTicket& t : tickets) {
      int common = 0;
      for (const int a : s) common += std::count(t.begin(), t.end(), a + 1) > 0 ? 1 : 0;
      if (common >= 4) {
        met = true;
        break;
      }
    }
    keeps = keeps && met;
    int i = 4;
    while (i >= 0 && s[static_cast<std::size_t>(i)] == 20 - 5 + i) --i;
    if (i < 0) break;
    ++s[static_cast<std::size_t>(i)];
    for (int k = i + 1; k < 5; ++k)
      s[static_cast<std::size_t>(k)] = s[static_cast<std::size_t>(k - 1)] + 1;
  }
  return keeps;
}

// Both in every iteration: the ratio plain / proof is the counter that counts; the proof's own
// time must stay under 50 ms.
void BM_ProveWheel300Tickets20Numbers4if5(benchmark::State& state) {
  const std::vector<WheelTicket>& wheel = ProofWheel();
  const std::vector<int> numbers = FirstNumbers(20);
  using Clock = std::chrono::steady_clock;
  double proof_s = 0;
  double plain_s = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const WheelProof proof = ProveWheel(numbers, {4, 5}, wheel);
    const auto t1 = Clock::now();
    const bool plain = PlainCheck(wheel);
    const auto t2 = Clock::now();
    if (proof.Keeps() != plain) state.SkipWithError("the proof and the plain check differ");
    benchmark::DoNotOptimize(proof);
    proof_s += std::chrono::duration<double>(t1 - t0).count();
    plain_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["proof_ms"] = 1000 * proof_s / n;
  state.counters["plain_ms"] = 1000 * plain_s / n;
  state.counters["plain_over_proof"] = proof_s > 0 ? plain_s / proof_s : 0;
}
BENCHMARK(BM_ProveWheel300Tickets20Numbers4if5)->Unit(benchmark::kMillisecond);

// One search of 10 s on every core; counters: the tickets found, the best known size (0 when
// none is carried), the goal (the best known for V <= 15, 5 % above it rounded up for 16..20),
// whether the wheel is at the lower bound (no wheel can be smaller, so none known is either)
// and whether the goal was met (or the wheel is at the lower bound), and the seconds taken.
void BM_WheelGoal(benchmark::State& state) {
  const int v = static_cast<int>(state.range(0));
  const Promise promise{static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
  const std::vector<int> numbers = FirstNumbers(v);
  WheelSearchOptions options;
  options.seconds = 10;
  options.seed = 1;
  WheelSearchResult r;
  for (auto _ : state) r = SearchWheel(numbers, promise, options);
  if (!ProveWheel(numbers, promise, r.tickets).Keeps()) state.SkipWithError("not proved");
  const std::optional<int> known = BestKnownWheelSize(v, promise);
  const double goal =
      !known ? 0 : (v <= 15 ? *known : std::ceil(static_cast<double>(*known) * 1.05));
  state.counters["tickets"] = static_cast<double>(r.tickets.size());
  state.counters["best_known"] = known.value_or(0);
  state.counters["goal"] = goal;
  const bool least = r.tickets.size() <= static_cast<std::size_t>(WheelLowerBound(v, promise));
  state.counters["least"] = least ? 1 : 0;
  state.counters["met"] = least || (known && static_cast<double>(r.tickets.size()) <= goal) ? 1 : 0;
  state.counters["seconds"] = r.seconds;
  state.counters["threads"] = std::thread::hardware_concurrency();
}
void GoalCases(benchmark::internal::Benchmark* b) {
  const int promises[][2] = {{2, 2}, {3, 3}, {3, 4}, {4, 4}, {4, 5}};
  for (const auto& p : promises) {
    for (int v = 6; v <= 20; ++v) b->Args({v, p[0], p[1]});
  }
}
BENCHMARK(BM_WheelGoal)->Apply(GoalCases)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lk
