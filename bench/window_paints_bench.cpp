// Every window's compute and paint, opened as a user opens it, timed beside one full-frame fill
// of a 638 x 440 RGB32 QImage in the same loop: the ratio of the two says how close a paint
// comes to the cost of touching every pixel once, whatever the machine.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/draw_store.h"
#include "qt/host_window.h"
#include "ui/canvas.h"
#include "ui/command_table.h"
#include "ui/lottery_window.h"
#include "ui/program_state.h"
#include "ui/window_system.h"
#include "views/window_factory.h"

namespace lk {
namespace {

// A window system that shows nothing: the windows run as on the screen, without Qt widgets.
class SilentWindowSystem final : public WindowSystem {
 public:
  void CreateWindow(LotteryWindow&) override {}
  void DestroyWindow(LotteryWindow&) override {}
  void SetMenuItemEnabled(LotteryWindow&, int, bool) override {}
  bool IsMenuItemEnabled(const LotteryWindow&, int) const override { return true; }
  void Invalidate(LotteryWindow&, const Rect&) override {}
  void Present(LotteryWindow&) override {}
  void RunDialog(LotteryWindow&, const std::string&) override {}
  void ShowMessage(LotteryWindow&, const std::string&, const std::string&) override {}
  void ImportDraws(LotteryWindow&, bool) override {}
  void ExportDraws(LotteryWindow&) override {}
  void ShowFairnessTest(LotteryWindow&) override {}
  void QuitProgram() override {}
};

// How a window is reached: a main window button (0: the main window itself), then the
// selection window's button 1020 for a second-level window (0: none).
struct WindowRoute {
  const char* name;
  int main_button;
  int second_button;
};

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

// The program state, the real window classes and the main window, with one window opened.
class OpenedWindow {
 public:
  OpenedWindow(const DrawStore& store, const WindowRoute& route)
      : state_(store), context_(state_, system_, MakeProgramWindow, &ViewFont()) {
    LotteryWindow& main =
        context_.CreateMainWindow(LoadBitmapResource(QStringLiteral(":/resources/logo.bmp")));
    PaintWhole(main);
    if (route.main_button != 0) {
      context_.Dispatch(main, CommandKind::kChild, route.main_button);
      PaintWhole(*context_.Topmost());
    }
    if (route.second_button != 0) {
      context_.Dispatch(*context_.Topmost(), CommandKind::kChild, route.second_button);
      PaintWhole(*context_.Topmost());
    }
  }

  LotteryWindow& Window() { return *context_.Topmost(); }

  // A paint of the whole client area, as the window gets when it is first shown.
  static void PaintWhole(LotteryWindow& window) {
    Canvas& dc = window.WindowCanvas();
    dc.ClearClip();
    window.Paint(dc);
  }

 private:
  ProgramState state_;
  SilentWindowSystem system_;
  WindowContext context_;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

// Each iteration times one fill and one paint, in alternating order so neither always finds
// the caches warmed by the other. Reported: the median paint and fill, and the median of the
// per-iteration ratios paint / fill.
void BM_WindowPaint(benchmark::State& state, WindowRoute route, bool full_store) {
  OpenedWindow opened(full_store ? FullStore() : BuiltinStore(), route);
  LotteryWindow& window = opened.Window();
  QImage image(Canvas::kWidth, Canvas::kHeight, QImage::Format_RGB32);
  constexpr std::array<std::uint32_t, 2> kFills = {0xFFC0C0C0u, 0xFF7F7F7Fu};

  using Clock = std::chrono::steady_clock;
  std::vector<double> paint_ns;
  std::vector<double> fill_ns;
  std::vector<double> ratios;
  std::size_t i = 0;
  for (auto _ : state) {
    Clock::duration fill{};
    Clock::duration paint{};
    auto time_fill = [&] {
      const auto t0 = Clock::now();
      image.fill(kFills[i % 2]);
      benchmark::DoNotOptimize(image.constBits());
      benchmark::ClobberMemory();
      fill = Clock::now() - t0;
    };
    auto time_paint = [&] {
      const auto t0 = Clock::now();
      OpenedWindow::PaintWhole(window);
      benchmark::DoNotOptimize(window.WindowCanvas().Bits());
      benchmark::ClobberMemory();
      paint = Clock::now() - t0;
    };
    if (i % 2 == 0) {
      time_fill();
      time_paint();
    } else {
      time_paint();
      time_fill();
    }
    ++i;
    const double f = std::chrono::duration<double, std::nano>(fill).count();
    const double p = std::chrono::duration<double, std::nano>(paint).count();
    state.SetIterationTime(p * 1e-9);
    paint_ns.push_back(p);
    fill_ns.push_back(f);
    ratios.push_back(f > 0 ? p / f : 0);
  }
  state.counters["paint_us"] = Median(paint_ns) / 1000;
  state.counters["fill_us"] = Median(fill_ns) / 1000;
  state.counters["ratio"] = Median(ratios);
  state.SetLabel(std::to_string((full_store ? FullStore() : BuiltinStore()).TotalDraws()) +
                 " draws");
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const bool full : {false, true}) {
    for (const WindowRoute& route : kRoutes) {
      const std::string name =
          std::string("BM_WindowPaint/") + route.name + (full ? "/full" : "/builtin");
      benchmark::RegisterBenchmark(name.c_str(), BM_WindowPaint, route, full)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace lk
