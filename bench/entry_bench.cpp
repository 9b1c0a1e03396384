// Timings of the entry window and of saving a draw: the toggle alone, a full paint, the save
// in memory, and the history file written and read, on the built-in and a 50,000-draw history.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "core/date_cursor.h"
#include "core/draw_store.h"
#include "ui/canvas.h"
#include "ui/program_state.h"
#include "ui/qt/bundled_font.h"
#include "ui/qt/history_file.h"
#include "views/entry_window.h"

namespace lk {
namespace {

// The bundled font needs a GUI application; another benchmark file may have made one already.
const Font& EntryFont() {
  static int argc = 1;
  static char name[] = "lk_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
  }
  return BundledFont();
}

// The built-in history, or it grown to 50,000 draws with random valid ones (fixed seed).
DrawStore StoreOfSize(int draws) {
  DrawStore s = DrawStore::Builtin();
  std::mt19937 gen(1997);
  std::uniform_int_distribution<int> pick(1, 39);
  while (s.TotalDraws() < draws) {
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
}

const DrawStore& Store(int draws) {
  static const DrawStore builtin = DrawStore::Builtin();
  static const DrawStore large = StoreOfSize(50000);
  return draws > builtin.TotalDraws() ? large : builtin;
}

// A press on the cell of 22 toggles it out and back in, over and over.
void BM_EntryCompute(benchmark::State& state) {
  EntryBoxes boxes = {0, 5, 19, 22, 32, 38};
  for (auto _ : state) {
    const EntryResult r = ComputeEntry(boxes, 196, 266);
    boxes = r.numbers;
    benchmark::DoNotOptimize(boxes);
  }
}
BENCHMARK(BM_EntryCompute);

void BM_EntryFullPaint(benchmark::State& state) {
  Canvas dc;
  dc.SetFont(&EntryFont());
  const EntryBoxes boxes = {0, 5, 19, 22, 32, 38};
  for (auto _ : state) {
    PaintEntryStatic(dc, "Tuesday February 25, 1997");
    PaintEntry(dc, ComputeEntry(boxes, 1000, 0));
    benchmark::DoNotOptimize(dc.Bits());
  }
}
BENCHMARK(BM_EntryFullPaint);

void BM_EntryPressRedraw(benchmark::State& state) {
  Canvas dc;
  dc.SetFont(&EntryFont());
  EntryBoxes boxes = {0, 5, 19, 22, 32, 38};
  for (auto _ : state) {
    const EntryResult r = ComputeEntry(boxes, 196, 266);
    PaintEntry(dc, r);
    boxes = r.numbers;
    benchmark::DoNotOptimize(dc.Bits());
  }
}
BENCHMARK(BM_EntryPressRedraw);

// A correction of the newest draw kept in memory: the copy of the store, the swap and the
// rebuilt working table.
void BM_StoreEnteredDrawInMemory(benchmark::State& state) {
  ProgramState program(Store(static_cast<int>(state.range(0))));
  program.cursor = OpenEntryCursor(program.store.TotalDraws());
  const std::array<EntryBoxes, 2> entries = {{{0, 1, 2, 3, 4, 5}, {0, 6, 7, 8, 9, 10}}};
  std::size_t i = 0;
  for (auto _ : state) {
    program.EntryNumbers = entries[i++ % 2];
    if (StoreEnteredDraw(program, nullptr)) state.SkipWithError("the save was refused");
  }
}
BENCHMARK(BM_StoreEnteredDrawInMemory)->Arg(602)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The whole block written atomically and synced to the disk (disk speed dominates).
void BM_HistoryFileSave(benchmark::State& state) {
  QTemporaryDir dir;
  HistoryFile file(dir.path());
  const DrawStore& store = Store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (file.Save(store)) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_HistoryFileSave)->Arg(602)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_LoadHistory(benchmark::State& state) {
  QTemporaryDir dir;
  if (HistoryFile(dir.path()).Save(Store(static_cast<int>(state.range(0))))) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state) {
    const HistoryLoad load = LoadHistory(dir.path());
    if (load.warning) state.SkipWithError("the file was refused");
    benchmark::DoNotOptimize(load.store.TotalDraws());
  }
}
BENCHMARK(BM_LoadHistory)->Arg(602)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lk
