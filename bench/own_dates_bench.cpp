// What a history's own dates cost: reading and checking a full history file with its dates,
// and each window's compute and paint on it, beside the same draws on the Tuesday/Friday
// calendar, timed in pairs in one loop.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/window_bench.h"
#include "core/civil_date.h"
#include "qt/history_file.h"

namespace lk {
namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

bool WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) &&
         f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

// Each iteration reads both files, in alternating order; reported: the median of each and of
// the per-iteration ratio own dates / calendar.
void BM_LoadOwnDatesBesideCalendar(benchmark::State& state) {
  QTemporaryDir dir;
  const QString calendar_path = dir.filePath("calendar.dat");
  const QString own_path = dir.filePath("own.dat");
  if (!WriteFile(calendar_path, FullStore().Serialize()) ||
      !WriteFile(own_path, OwnDatesFullStore().Serialize())) {
    state.SkipWithError("the history files could not be written");
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> calendar_ns, own_ns, ratios;
  std::size_t i = 0;
  for (auto _ : state) {
    Clock::duration calendar{}, own{};
    auto time = [](const QString& path, Clock::duration& took) {
      const auto t0 = Clock::now();
      auto read = ReadHistoryFile(path);
      benchmark::DoNotOptimize(read);
      took = Clock::now() - t0;
      return std::holds_alternative<DrawStore>(read);
    };
    bool ok = true;
    if (i++ % 2 == 0) {
      ok = time(calendar_path, calendar) && time(own_path, own);
    } else {
      ok = time(own_path, own) && time(calendar_path, calendar);
    }
    if (!ok) {
      state.SkipWithError("a history file was refused");
      return;
    }
    const double c = std::chrono::duration<double, std::nano>(calendar).count();
    const double o = std::chrono::duration<double, std::nano>(own).count();
    state.SetIterationTime(o * 1e-9);
    calendar_ns.push_back(c);
    own_ns.push_back(o);
    ratios.push_back(c > 0 ? o / c : 0);
  }
  state.counters["calendar_ms"] = Median(calendar_ns) / 1e6;
  state.counters["own_dates_ms"] = Median(own_ns) / 1e6;
  state.counters["ratio"] = Median(ratios);
  state.SetLabel(std::to_string(OwnDatesFullStore().TotalDraws()) + " draws");
}
BENCHMARK(BM_LoadOwnDatesBesideCalendar)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration paints the window whole on both histories, in alternating order; reported:
// the median of each and of the per-iteration ratio own dates / calendar.
void BM_OwnDatesPaint(benchmark::State& state, WindowRoute route) {
  OpenedWindow calendar(FullStore(), route);
  OpenedWindow own(OwnDatesFullStore(), route);
  using Clock = std::chrono::steady_clock;
  std::vector<double> calendar_ns, own_ns, ratios;
  std::size_t i = 0;
  auto time = [](OpenedWindow& opened) {
    const auto t0 = Clock::now();
    OpenedWindow::PaintWhole(opened.Window());
    benchmark::DoNotOptimize(opened.Window().WindowCanvas().Bits());
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    double c = 0;
    double o = 0;
    if (i++ % 2 == 0) {
      c = time(calendar);
      o = time(own);
    } else {
      o = time(own);
      c = time(calendar);
    }
    state.SetIterationTime(o * 1e-9);
    calendar_ns.push_back(c);
    own_ns.push_back(o);
    ratios.push_back(c > 0 ? o / c : 0);
  }
  state.counters["calendar_us"] = Median(calendar_ns) / 1000;
  state.counters["own_dates_us"] = Median(own_ns) / 1000;
  state.counters["ratio"] = Median(ratios);
}

[[maybe_unused]] const bool kRegistered = [] {
  std::size_t count = 0;
  const WindowRoute* routes = Routes(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = std::string("BM_OwnDatesPaint/") + routes[i].name;
    benchmark::RegisterBenchmark(name.c_str(), BM_OwnDatesPaint, routes[i])
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace lk
