// Timings of the date selection calendar, the Frequency Chart and the Trend Graph: compute
// alone and compute with a full paint, on the built-in history and on a 50,000-draw one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "core/date_cursor.h"
#include "core/draw_calendar.h"
#include "core/draw_store.h"
#include "ui/canvas.h"
#include "ui/qt/bundled_font.h"
#include "views/date_select_window.h"
#include "views/frequency_chart_window.h"
#include "views/trend_graph_window.h"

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
    std::mt19937 gen(19910524);
    std::array<std::uint8_t, 39> pool{};
    for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<std::uint8_t>(i + 1);
    while (s.TotalDraws() < 50000) {
      std::shuffle(pool.begin(), pool.end(), gen);
      DrawRecord d;
      std::copy(pool.begin(), pool.begin() + 5, d.numbers.begin());
      std::sort(d.numbers.begin(), d.numbers.end());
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

// --- Calendar: the newest draw in the entry selection, the heaviest of the three ------------

void BM_CalendarCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const RecentDrawTable recent = store.BuildRecentDraws();
  const DateCursor cursor = OpenEntryCursor(store.TotalDraws());
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeCalendar(store, recent, cursor, CursorKind::kEntry));
  }
  SetLabel(state);
}
BENCHMARK(BM_CalendarCompute)->Arg(0)->Arg(1);

// A full paint of a selection window: the static frame, then the redraw.
void BM_CalendarComputePaint(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const RecentDrawTable recent = store.BuildRecentDraws();
  const DateCursor cursor = OpenEntryCursor(store.TotalDraws());
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    CalendarFrame(dc, 7);
    CalendarRedraw(dc, ComputeCalendar(store, recent, cursor, CursorKind::kEntry));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetLabel(state);
}
BENCHMARK(BM_CalendarComputePaint)->Arg(0)->Arg(1);

// The redraw alone, as a cursor button runs it.
void BM_CalendarRedraw(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const RecentDrawTable recent = store.BuildRecentDraws();
  const DateCursor cursor = OpenChartCursor(store.TotalDraws());
  Canvas dc;
  dc.SetFont(&ViewFont());
  CalendarFrame(dc, 5);
  for (auto _ : state) {
    CalendarRedraw(dc, ComputeCalendar(store, recent, cursor, CursorKind::kArchive));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetLabel(state);
}
BENCHMARK(BM_CalendarRedraw)->Arg(0)->Arg(1);

// --- Frequency Chart: counts through the newest draw ------------------------------------------

void BM_FrequencyChartCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int last = store.TotalDraws() - 1;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeFrequencyChart(store, last));
  SetLabel(state);
}
BENCHMARK(BM_FrequencyChartCompute)->Arg(0)->Arg(1);

void BM_FrequencyChartComputePaint(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int last = store.TotalDraws() - 1;
  const std::string to = DateCountText(last);
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintFrequencyChart(dc, ComputeFrequencyChart(store, last), to);
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetLabel(state);
}
BENCHMARK(BM_FrequencyChartComputePaint)->Arg(0)->Arg(1);

// --- Trend Graph: the full 600 draws (from the first draw, or 600 before the end) ------------

int TrendStart(const DrawStore& store) { return std::max(0, store.TotalDraws() - 600); }

void BM_TrendGraphCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int start = TrendStart(store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeTrendGraph(store, start, store.TotalDraws(), 7));
  }
  SetLabel(state);
}
BENCHMARK(BM_TrendGraphCompute)->Arg(0)->Arg(1);

void BM_TrendGraphComputePaint(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int start = TrendStart(store);
  const std::string from = DrawDateText(start);
  Canvas dc;
  dc.SetFont(&ViewFont());
  for (auto _ : state) {
    PaintTrendGraph(dc, ComputeTrendGraph(store, start, store.TotalDraws(), 7), from, 7);
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetLabel(state);
}
BENCHMARK(BM_TrendGraphComputePaint)->Arg(0)->Arg(1);

}  // namespace
}  // namespace lk
