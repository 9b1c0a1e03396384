// What the benchmarks share: the view font and the two histories they time on.
#include "bench/bench_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/civil_date.h"
#include "qt/bundled_font.h"

namespace lk {

const Font& ViewFont() {
  static int argc = 1;
  static char name[] = "lk_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: its destructor at exit runs after Qt's own thread storage is gone
    // and crashed the run once the results were printed.
    // A widget application: the report's benchmark opens the real windows.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
  }
  return BundledFont();
}

const DrawStore& BuiltinStore() {
  static const DrawStore store = DrawStore::Builtin();
  return store;
}

namespace {

// The built-in history with random valid draws appended until it holds `total` or is full.
DrawStore GrownStore(int total) {
  DrawStore s = DrawStore::Builtin();
  std::mt19937 gen(19910524);
  std::array<std::uint8_t, 39> pool{};
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<std::uint8_t>(i + 1);
  while (s.TotalDraws() < total) {
    std::shuffle(pool.begin(), pool.end(), gen);
    DrawRecord d;
    std::copy(pool.begin(), pool.begin() + 5, d.numbers.begin());
    std::sort(d.numbers.begin(), d.numbers.end());
    // A refused draw (the store is full) ends the growth rather than looping for ever.
    if (s.AppendDraw(d).has_value()) break;
  }
  return s;
}

}  // namespace

const DrawStore& LargeStore() {
  static const DrawStore store = GrownStore(50000);
  return store;
}

const DrawStore& FullStore() {
  static const DrawStore store = GrownStore(kMaxTotalDraws);
  return store;
}

const DrawStore& OwnDatesFullStore() {
  static const DrawStore store = [] {
    DrawStore s = FullStore();
    std::vector<CivilDate> dates;
    dates.reserve(static_cast<std::size_t>(s.TotalDraws()));
    const int last = DayNumber({2020, 6, 16});
    const int days = (s.TotalDraws() + 1) / 2;
    dates.reserve(static_cast<std::size_t>(s.TotalDraws()));
    for (int i = 0; i < s.TotalDraws(); ++i) {
      dates.push_back(DateOfDayNumber(last - days + 1 + (i + s.TotalDraws() % 2) / 2));
    }
    if (auto error = s.SetOwnDates(std::move(dates))) std::abort();
    return s;
  }();
  return store;
}

const DrawStore& StoreOf(const benchmark::State& state) {
  return state.range(0) == 0 ? BuiltinStore() : LargeStore();
}

void SetDrawsLabel(benchmark::State& state) {
  state.SetLabel(std::to_string(StoreOf(state).TotalDraws()) + " draws");
}

}  // namespace lk
