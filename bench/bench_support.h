// What the benchmarks share: the view font and the two histories they time on.
#ifndef LK_BENCH_BENCH_SUPPORT_H_
#define LK_BENCH_BENCH_SUPPORT_H_

#include <benchmark/benchmark.h>

#include "core/draw_store.h"
#include "raster/font.h"

namespace lk {

// The bundled font; makes the (offscreen) widget application it needs when there is none yet.
const Font& ViewFont();

// The built-in history, loaded once.
const DrawStore& BuiltinStore();

// The built-in history grown to 50,000 draws with random valid ones (fixed seed), built once.
const DrawStore& LargeStore();

// The built-in history grown with random valid draws (fixed seed) until the store is full,
// kMaxTotalDraws draws; built once.
const DrawStore& FullStore();

// FullStore's draws keeping their own dates: two a day, the newest on 2020-06-16; built once.
const DrawStore& OwnDatesFullStore();

// The built-in history when the run's first argument is 0, otherwise the 50,000-draw one.
const DrawStore& StoreOf(const benchmark::State& state);

// Labels the run with the number of draws of StoreOf(state).
void SetDrawsLabel(benchmark::State& state);

}  // namespace lk

#endif  // LK_BENCH_BENCH_SUPPORT_H_
