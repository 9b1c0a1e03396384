#include "core/draw_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace lk {

// Generated from resources/draws.dat at build time.
extern const std::uint8_t kBuiltinDrawBlock[];
extern const std::size_t kBuiltinDrawBlockSize;

namespace {

constexpr std::size_t kPadOffset = kArchiveOffset - 1;

// Bytes a block of `total_draws` archive records occupies.
std::size_t BlockSize(int total_draws) {
  return static_cast<std::size_t>(kArchiveOffset) +
         static_cast<std::size_t>(kRecordSize) * static_cast<std::size_t>(total_draws);
}

DrawRecord RecordAt(std::span<const std::uint8_t> block, std::size_t offset) {
  DrawRecord r;
  for (std::size_t j = 0; j < r.numbers.size(); ++j) r.numbers[j] = block[offset + j];
  return r;
}

void PutRecord(std::vector<std::uint8_t>& out, std::size_t offset, const DrawRecord& r) {
  for (std::size_t j = 0; j < r.numbers.size(); ++j) out[offset + j] = r.numbers[j];
}

std::string NumbersText(const DrawRecord& r) {
  std::string s;
  for (std::uint8_t v : r.numbers) {
    if (!s.empty()) s += ' ';
    s += std::to_string(v);
  }
  return s;
}

StoreError Refuse(std::string message) { return StoreError{std::move(message)}; }

// " is not five distinct ascending numbers 1..39: "
const std::string kNotADraw = " is not five distinct ascending numbers " + NumberRangeText() + ": ";

}  // namespace

bool IsValidDraw(const DrawRecord& record) {
  int previous = 0;
  for (std::uint8_t v : record.numbers) {
    if (v <= previous || v > kNumberCount) return false;
    previous = v;
  }
  return true;
}

std::variant<DrawStore, StoreError> DrawStore::Load(std::span<const std::uint8_t> block) {
  const std::size_t size = block.size();
  if (size < static_cast<std::size_t>(kRingHeaderSize)) {
    return Refuse("draw history is " + std::to_string(size) +
                  " bytes, too short for its 5-byte header");
  }
  DrawStore store;
  store.ring_position_ = block[0];
  store.ring_passes_ = block[1];
  store.header_bytes_ = {block[2], block[3], block[4]};
  if (store.ring_position_ < 1 || store.ring_position_ > kRingSlots) {
    return Refuse("RingPosition " + std::to_string(store.ring_position_) + " is outside 1.." +
                  std::to_string(kRingSlots));
  }
  const int total = store.TotalDraws();
  // With fewer draws than slots the ring would hold slots no draw ever filled.
  if (total < kRingSlots) {
    return Refuse("draw history holds " + std::to_string(total) + " draws, fewer than the " +
                  std::to_string(kRingSlots) + " the ring needs (RingPasses 0)");
  }
  const std::size_t needed = BlockSize(total);
  if (size < needed) {
    return Refuse("draw history is " + std::to_string(size) + " bytes, shorter than the " +
                  std::to_string(needed) + " bytes its header's count of " + std::to_string(total) +
                  " draws needs");
  }
  if (size > needed) {
    return Refuse("draw history is " + std::to_string(size) + " bytes, longer than the " +
                  std::to_string(needed) + " bytes its header's count of " + std::to_string(total) +
                  " draws needs");
  }

  for (int slot = 1; slot <= kRingSlots; ++slot) {
    const DrawRecord r = RecordAt(block, static_cast<std::size_t>(kRecordSize * slot));
    if (!IsValidDraw(r)) {
      return Refuse("ring slot " + std::to_string(slot) + kNotADraw + NumbersText(r));
    }
    store.ring_[static_cast<std::size_t>(slot)] = r;
  }
  store.pad_byte_ = block[kPadOffset];
  store.archive_.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i < total; ++i) {
    const DrawRecord r = RecordAt(block, BlockSize(i));
    if (!IsValidDraw(r)) {
      return Refuse("archive record " + std::to_string(i) + kNotADraw + NumbersText(r));
    }
    store.archive_.push_back(r);
  }
  for (int i = 0; i < total; ++i) store.IndexDraw(i);

  for (int m = 0; m < kRingSlots; ++m) {
    const int index = total - 1 - m;
    const int slot = store.RingSlotOfArchive(index);
    if (store.DrawRing(slot) != store.DrawArchive(index)) {
      return Refuse("ring slot " + std::to_string(slot) + " (" + NumbersText(store.DrawRing(slot)) +
                    ") does not match archive record " + std::to_string(index) + " (" +
                    NumbersText(store.DrawArchive(index)) + ")");
    }
  }
  return store;
}

std::span<const std::uint8_t> BuiltinDrawBlock() {
  return {kBuiltinDrawBlock, kBuiltinDrawBlockSize};
}

DrawStore DrawStore::Builtin() {
  auto loaded = Load(BuiltinDrawBlock());
  if (auto* error = std::get_if<StoreError>(&loaded)) {
    // The block ships inside the binary: a failure here is a build fault, not a user's.
    std::fprintf(stderr, "built-in draw history is damaged: %s\n", error->message.c_str());
    std::abort();
  }
  return std::get<DrawStore>(std::move(loaded));
}

std::vector<std::uint8_t> DrawStore::Serialize() const {
  std::vector<std::uint8_t> out(BlockSize(TotalDraws()), 0);
  out[0] = static_cast<std::uint8_t>(ring_position_);
  out[1] = static_cast<std::uint8_t>(ring_passes_);
  for (std::size_t j = 0; j < header_bytes_.size(); ++j) out[2 + j] = header_bytes_[j];
  for (int slot = 1; slot <= kRingSlots; ++slot) {
    PutRecord(out, static_cast<std::size_t>(kRecordSize * slot), DrawRing(slot));
  }
  out[kPadOffset] = pad_byte_;
  for (int i = 0; i < TotalDraws(); ++i) PutRecord(out, BlockSize(i), DrawArchive(i));
  return out;
}

RecentDrawTable DrawStore::BuildRecentDraws() const {
  RecentDrawTable rows{};
  int cursor = ring_position_;
  for (int k = 1; k <= kRingSlots; ++k) {
    ++cursor;
    if (cursor > kRingSlots) cursor = 1;
    rows[static_cast<std::size_t>(k)] = DrawRing(cursor);
  }
  rows[kNewDrawRow] = DrawRecord{};
  return rows;
}

std::optional<StoreError> DrawStore::AppendDraw(const DrawRecord& draw) {
  if (!IsValidDraw(draw)) {
    return Refuse("new draw" + kNotADraw + NumbersText(draw));
  }
  // RingPasses is a single byte in the stored block; wrapping it would lose the count.
  if (TotalDraws() >= kMaxTotalDraws) {
    return Refuse("draw history is full at " + std::to_string(TotalDraws()) +
                  " draws: RingPasses cannot count past 255");
  }
  if (++ring_position_ > kRingSlots) {
    ring_position_ = 1;
    ++ring_passes_;
  }
  ring_[static_cast<std::size_t>(ring_position_)] = draw;
  archive_.push_back(draw);
  IndexDraw(TotalDraws() - 1);
  return std::nullopt;
}

std::optional<StoreError> DrawStore::CorrectDraw(int index, const DrawRecord& draw) {
  const int slot = RingSlotOfArchive(index);
  if (slot == 0) {
    return Refuse("draw " + std::to_string(index) + " is not one of the last " +
                  std::to_string(kRingSlots) + " draws (" +
                  std::to_string(TotalDraws() - kRingSlots) + ".." +
                  std::to_string(TotalDraws() - 1) + ")");
  }
  if (!IsValidDraw(draw)) {
    return Refuse("corrected draw" + kNotADraw + NumbersText(draw));
  }
  UnindexDraw(index);
  archive_[static_cast<std::size_t>(index)] = draw;
  ring_[static_cast<std::size_t>(slot)] = draw;
  IndexDraw(index);
  return std::nullopt;
}

int DrawStore::RingSlotOfArchive(int index) const {
  if (index < TotalDraws() - kRingSlots || index >= TotalDraws()) return 0;
  int slot = ring_position_ - (TotalDraws() - 1 - index);
  if (slot < 1) slot += kRingSlots;
  return slot;
}

std::span<const int> DrawStore::Occurrences(int n) const {
  if (!IsGameNumber(n)) return {};
  return occurrences_[static_cast<std::size_t>(n)];
}

int DrawStore::OccurrencesUpTo(int n, int last) const {
  const std::span<const int> list = Occurrences(n);
  return static_cast<int>(std::upper_bound(list.begin(), list.end(), last) - list.begin());
}

// Appends are at the end of each list; a correction is among the last 208, so the insert
// lands near the end as well.
void DrawStore::IndexDraw(int index) {
  for (std::uint8_t n : archive_[static_cast<std::size_t>(index)].numbers) {
    std::vector<int>& list = occurrences_[n];
    list.insert(std::upper_bound(list.begin(), list.end(), index), index);
  }
}

void DrawStore::UnindexDraw(int index) {
  for (std::uint8_t n : archive_[static_cast<std::size_t>(index)].numbers) {
    std::vector<int>& list = occurrences_[n];
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (at != list.end() && *at == index) list.erase(at);
  }
}

}  // namespace lk
