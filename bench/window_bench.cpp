#include "bench/window_bench.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "qt/command_actions.h"
#include "qt/host_window.h"
#include "raster/canvas.h"
#include "views/window_factory.h"

namespace {

// Every allocation of the program counted, so that a run can say how many its work made.
std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lk {
namespace {

constexpr std::array<WindowRoute, 14> kRoutes = {{
    {"Main", 0, 0},
    {"Frequency", 1000, 0},
    {"Regression", 1001, 0},
    {"Conjunction", 1002, 0},
    {"Overdue", 1003, 0},
    {"ChartSelect", 1004, 0},
    {"Patterns", 1005, 0},
    {"EntrySelect", 1006, 0},
    {"GraphSelect", 1007, 0},
    {"SkipTable", 1008, 0},
    {"Random", 1009, 0},
    {"FrequencyChart", 1004, 1020},
    {"TrendGraph", 1007, 1020},
    {"Entry", 1006, 1020},
}};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

}  // namespace

void SilentWindowSystem::Invalidate(LotteryWindow&, const Rect& rect) {
  if (rect.IsEmpty()) return;
  invalid_ =
      invalid_.IsEmpty()
          ? rect
          : Rect{std::min(invalid_.left, rect.left), std::min(invalid_.top, rect.top),
                 std::max(invalid_.right, rect.right), std::max(invalid_.bottom, rect.bottom)};
}

Rect SilentWindowSystem::TakeInvalid() {
  const Rect r = invalid_;
  invalid_ = {};
  return r;
}

const WindowRoute* Routes(std::size_t& count) {
  count = kRoutes.size();
  return kRoutes.data();
}

const WindowRoute& RouteNamed(std::string_view name) {
  for (const WindowRoute& route : kRoutes) {
    if (name == route.name) return route;
  }
  throw std::invalid_argument("no window named " + std::string(name));
}

OpenedWindow::OpenedWindow(const DrawStore& store, const WindowRoute& route)
    : state_(store), context_(state_, system_, MakeProgramWindow, &ViewFont()) {
  LotteryWindow& main =
      context_.CreateMainWindow(LoadBitmapResource(QStringLiteral(":/resources/logo.bmp")));
  PaintWhole(main);
  if (route.main_button != 0) {
    DispatchCommand(context_, main, CommandKind::kChild, route.main_button);
    PaintWhole(*context_.Topmost());
  }
  if (route.second_button != 0) {
    DispatchCommand(context_, *context_.Topmost(), CommandKind::kChild, route.second_button);
    PaintWhole(*context_.Topmost());
  }
  system_.TakeInvalid();
}

void OpenedWindow::PaintWhole(LotteryWindow& window) {
  Canvas& dc = window.WindowCanvas();
  dc.ClearClip();
  window.Paint(dc);
}

void OpenedWindow::PaintInvalid() {
  LotteryWindow& window = Window();
  Canvas& dc = window.WindowCanvas();
  if (const Rect invalid = system_.TakeInvalid(); !invalid.IsEmpty()) {
    dc.SetClip(invalid);
    window.Paint(dc);
    dc.ClearClip();
  }
  benchmark::DoNotOptimize(dc.Bits());
  benchmark::ClobberMemory();
}

void TimeBesideFill(benchmark::State& state, const std::function<void(std::size_t)>& work) {
  QImage image(Canvas::kWidth, Canvas::kHeight, QImage::Format_RGB32);
  constexpr std::array<std::uint32_t, 2> kFills = {0xFFC0C0C0u, 0xFF7F7F7Fu};
  using Clock = std::chrono::steady_clock;
  std::vector<double> work_ns;
  std::vector<double> fill_ns;
  std::vector<double> ratios;
  work_ns.reserve(state.max_iterations);
  fill_ns.reserve(state.max_iterations);
  ratios.reserve(state.max_iterations);
  long long work_allocations = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    Clock::duration fill{};
    Clock::duration done{};
    auto time_fill = [&] {
      const auto t0 = Clock::now();
      image.fill(kFills[i % 2]);
      benchmark::DoNotOptimize(image.constBits());
      benchmark::ClobberMemory();
      fill = Clock::now() - t0;
    };
    auto time_work = [&] {
      const long long before = allocations.load(std::memory_order_relaxed);
      const auto t0 = Clock::now();
      work(i);
      benchmark::ClobberMemory();
      done = Clock::now() - t0;
      work_allocations += allocations.load(std::memory_order_relaxed) - before;
    };
    if (i % 2 == 0) {
      time_fill();
      time_work();
    } else {
      time_work();
      time_fill();
    }
    ++i;
    const double f = std::chrono::duration<double, std::nano>(fill).count();
    const double w = std::chrono::duration<double, std::nano>(done).count();
    state.SetIterationTime(w * 1e-9);
    work_ns.push_back(w);
    fill_ns.push_back(f);
    ratios.push_back(f > 0 ? w / f : 0);
  }
  state.counters["us"] = Median(work_ns) / 1000;
  state.counters["fill_us"] = Median(fill_ns) / 1000;
  state.counters["ratio"] = Median(ratios);
  // Allocations the work made, per sample: none is the aim once a window is open.
  state.counters["allocs"] =
      i > 0 ? static_cast<double>(work_allocations) / static_cast<double>(i) : 0;
}

void SetStoreLabel(benchmark::State& state, const DrawStore& store) {
  state.SetLabel(std::to_string(store.TotalDraws()) + " draws");
}

}  // namespace lk
