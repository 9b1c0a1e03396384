// Timings of the date selection calendar, the Frequency Chart and the Trend Graph: compute
// alone and compute with a full paint, on the built-in history and on a 50,000-draw one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bench_support.h"
#include "core/date_cursor.h"
#include "core/draw_calendar.h"
#include "core/draw_store.h"
#include "raster/canvas.h"
#include "views/date_select_window.h"
#include "views/date_texts.h"
#include "views/frequency_chart_window.h"
#include "views/trend_graph_window.h"

namespace lk {
namespace {

// --- Calendar: the newest draw in the entry selection, the heaviest of the three ------------

void BM_CalendarCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const RecentDrawTable recent = store.BuildRecentDraws();
  const DateCursor cursor = OpenEntryCursor(store.TotalDraws());
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeCalendar(store, recent, cursor, CursorKind::kEntry));
  }
  SetDrawsLabel(state);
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
    CalendarFrame(dc, AppState::kEntrySelect);
    CalendarRedraw(dc, ComputeCalendar(store, recent, cursor, CursorKind::kEntry));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetDrawsLabel(state);
}
BENCHMARK(BM_CalendarComputePaint)->Arg(0)->Arg(1);

// The redraw alone, as a cursor button runs it.
void BM_CalendarRedraw(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const RecentDrawTable recent = store.BuildRecentDraws();
  const DateCursor cursor = OpenChartCursor(store.TotalDraws());
  Canvas dc;
  dc.SetFont(&ViewFont());
  CalendarFrame(dc, AppState::kChartSelect);
  for (auto _ : state) {
    CalendarRedraw(dc, ComputeCalendar(store, recent, cursor, CursorKind::kArchive));
    benchmark::DoNotOptimize(dc.Bits());
  }
  SetDrawsLabel(state);
}
BENCHMARK(BM_CalendarRedraw)->Arg(0)->Arg(1);

// --- Frequency Chart: counts through the newest draw ------------------------------------------

void BM_FrequencyChartCompute(benchmark::State& state) {
  const DrawStore& store = StoreOf(state);
  const int last = store.TotalDraws() - 1;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeFrequencyChart(store, last));
  SetDrawsLabel(state);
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
  SetDrawsLabel(state);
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
  SetDrawsLabel(state);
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
  SetDrawsLabel(state);
}
BENCHMARK(BM_TrendGraphComputePaint)->Arg(0)->Arg(1);

}  // namespace
}  // namespace lk
