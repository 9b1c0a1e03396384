// libFuzzer target of the store loader: any bytes either load or are refused, and a block
// that loads survives saving, unrolling, appending and correcting with its invariants.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>
#include <variant>

#include "core/draw_store.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "store invariant broken: %s\n", what);
    std::abort();
  }
}

void CheckStore(const lk::DrawStore& store) {
  const int total = store.TotalDraws();
  Check(static_cast<int>(store.Archive().size()) == total, "archive size");
  const lk::RecentDrawTable rows = store.BuildRecentDraws();
  for (int k = 1; k <= lk::kRingSlots; ++k) {
    Check(rows[static_cast<std::size_t>(k)] == store.DrawArchive(total - 209 + k),
          "recent row equals archive");
  }
  Check(rows[lk::kNewDrawRow] == lk::DrawRecord{}, "new draw row is zeros");
  const auto saved = store.Serialize();
  auto reloaded = lk::DrawStore::Load(saved);
  Check(std::holds_alternative<lk::DrawStore>(reloaded), "saved block loads again");
  Check(std::get<lk::DrawStore>(reloaded).Serialize() == saved, "saved block round trips");
}

// A draw made from one input byte: valid for most values, invalid for some.
lk::DrawRecord DrawFrom(std::uint8_t seed) {
  lk::DrawRecord r;
  for (std::size_t j = 0; j < r.numbers.size(); ++j) {
    r.numbers[j] = static_cast<std::uint8_t>((seed % 35) + 1 + j);
  }
  if (seed >= 250) r.numbers[2] = r.numbers[1];  // a repeated number
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> block(data, size);
  auto loaded = lk::DrawStore::Load(block);
  if (auto* error = std::get_if<lk::StoreError>(&loaded)) {
    Check(!error->message.empty(), "a refusal says why");
    return 0;
  }
  lk::DrawStore store = std::get<lk::DrawStore>(std::move(loaded));
  const auto saved = store.Serialize();
  Check(saved.size() == size && std::equal(saved.begin(), saved.end(), data),
        "byte-for-byte round trip");
  CheckStore(store);

  // Drive append and correction from the first header bytes so the fuzzer can steer them.
  const int total = store.TotalDraws();
  const lk::DrawRecord draw = DrawFrom(data[2]);
  const bool appended = !store.AppendDraw(draw).has_value();
  Check(appended == (lk::IsValidDraw(draw) && total < lk::kMaxTotalDraws), "append refusal");
  Check(store.TotalDraws() == total + (appended ? 1 : 0), "append count");
  if (appended) Check(store.DrawArchive(total) == draw, "appended record");

  const int index = store.TotalDraws() - 1 - data[3];
  const lk::DrawRecord fix = DrawFrom(data[4]);
  const bool corrected = !store.CorrectDraw(index, fix).has_value();
  Check(corrected == (lk::IsValidDraw(fix) && data[3] < lk::kRingSlots), "correct refusal");
  if (corrected) {
    Check(store.DrawArchive(index) == fix, "corrected record");
    Check(store.DrawRing(store.RingSlotOfArchive(index)) == fix, "corrected slot");
  }
  CheckStore(store);
  return 0;
}
