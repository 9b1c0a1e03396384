/*
 * Turns a stored block of bytes into a checked DrawStore and back, and keeps its ring, archive,
 * own dates and per-number lists in step as draws are added or corrected. A store comes from Load
 * or FromDraws, Builtin going through Load. AppendDraw, CorrectDraw and SetOwnDates then change
 * it, each finishing its checks before its first write, so a refusal leaves the store as it was.
 * The number of draws is not kept as such but follows from ring position and passes, and every
 * size and offset rests on it. Serialize writes the layout that Load reads.
 */
#include "core/draw_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/number_text.h"

namespace lk {

// Generated from resources/draws.dat at build time.
extern const std::uint8_t kBuiltinDrawBlock[];
extern const std::size_t kBuiltinDrawBlockSize;

namespace {

// The ring's last slot, 208, takes bytes 1040..1044, so one byte, 1045, is left before the archive
// at 1046.
constexpr std::size_t kPadOffset = kArchiveOffset - 1;

// Bytes a block of `total_draws` archive records occupies.
std::size_t BlockSize(int total_draws) {
  // Also serves as the offset of archive record i, since i records come before it: BlockSize(0) is
  // 1046 and BlockSize(2) is 1056.
  return static_cast<std::size_t>(kArchiveOffset) +
         static_cast<std::size_t>(kRecordSize) * static_cast<std::size_t>(total_draws);
}

// Checks no bounds: Load compares the block's size with its draw count before the first call.
DrawRecord RecordAt(std::span<const std::uint8_t> block, std::size_t offset) {
  DrawRecord r;
  for (std::size_t j = 0; j < r.numbers.size(); ++j) r.numbers[j] = block[offset + j];
  return r;
}

// Overwrites bytes in place, so `out` must already reach past the record; Serialize sizes it for
// the whole archive first.
void PutRecord(std::vector<std::uint8_t>& out, std::size_t offset, const DrawRecord& r) {
  for (std::size_t j = 0; j < r.numbers.size(); ++j) out[offset + j] = r.numbers[j];
}

// The StoreError converts to both the variant and the optional results here, so one helper serves
// every refusal.
StoreError Refuse(std::string message) { return StoreError{std::move(message)}; }

// " is not five distinct ascending numbers 1..39: "
const std::string kNotADraw = " is not five distinct ascending numbers " + NumberRangeText() + ": ";

// The common reflected CRC-32: all ones to start, the lowest bit first, and the result inverted at
// the end. Stored files depend on this exact form, so a change to it makes every dated history
// fail its checksum.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  // The table is built on the first call only; each byte then costs one lookup.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = kTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first: bytes 1, 2, 0, 0 give 1 + 2 x 256 = 513. Each byte is widened before its
// shift, so a top byte of 128 or more does not run into a sign bit. The caller makes sure that
// four bytes are there.
std::uint32_t Get32(std::span<const std::uint8_t> block, std::size_t at) {
  return static_cast<std::uint32_t>(block[at]) | static_cast<std::uint32_t>(block[at + 1]) << 8 |
         static_cast<std::uint32_t>(block[at + 2]) << 16 |
         static_cast<std::uint32_t>(block[at + 3]) << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

bool StartsWithDatesTag(std::span<const std::uint8_t> rest) {
  // A tail shorter than the tag counts as no tag, which also keeps the comparison inside `rest`.
  if (rest.size() < sizeof kOwnDatesTag) return false;
  return std::equal(std::begin(kOwnDatesTag), std::end(kOwnDatesTag), rest.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Why `dates` cannot be a history's own dates, or nothing when they can.
std::optional<StoreError> CheckOwnDates(const std::vector<CivilDate>& dates, int total) {
  // One date a draw is what lets a date and an archive record share an index.
  if (static_cast<long long>(dates.size()) != total) {
    return Refuse(std::to_string(dates.size()) + " draw dates for " + std::to_string(total) +
                  " draws");
  }
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const CivilDate& d = dates[i];
    if (!IsRealDate(d) || d < kFirstCivilDate || d > kLastCivilDate) {
      return Refuse("the date of archive record " + std::to_string(i) + " (" + IsoText(d) +
                    ") is outside " + IsoText(kFirstCivilDate) + ".." + IsoText(kLastCivilDate));
    }
    // Equal neighbours pass, so several draws may share a day; only a step backwards is refused.
    if (i > 0 && d < dates[i - 1]) {
      return Refuse("the date of archive record " + std::to_string(i) + " (" + IsoText(d) +
                    ") is before that of record " + std::to_string(i - 1) + " (" +
                    IsoText(dates[i - 1]) + ")");
    }
  }
  return std::nullopt;
}

// The dates after a block of `total` records: `rest` is every byte past the archive.
std::variant<std::vector<CivilDate>, StoreError> LoadOwnDates(std::span<const std::uint8_t> file,
                                                              std::size_t block_size, int total) {
  const std::span<const std::uint8_t> rest = file.subspan(block_size);
  // For 208 draws this is 12 + 4 x 208 + 4 = 848 bytes.
  const std::size_t expected = static_cast<std::size_t>(kOwnDatesHeaderSize) +
                               static_cast<std::size_t>(kOwnDateSize) * total +
                               kOwnDatesChecksumSize;
  // Must come before the count is read: that takes bytes 8..11, while the tag found by Load
  // vouches only for the first 8.
  if (rest.size() < kOwnDatesHeaderSize) {
    return Refuse("its draw dates are cut short: " + std::to_string(rest.size()) + " of " +
                  std::to_string(expected) + " bytes");
  }
  const std::uint32_t count = Get32(rest, sizeof kOwnDatesTag);
  if (count != static_cast<std::uint32_t>(total)) {
    return Refuse("it holds " + std::to_string(count) + " draw dates for its " +
                  std::to_string(total) + " draws");
  }
  // From here on the last four bytes of the file are known to be the checksum, and each date read
  // below lies inside `rest`.
  if (rest.size() != expected) {
    return Refuse(std::string("its draw dates are ") +
                  (rest.size() < expected ? "cut short: " : "followed by more bytes: ") +
                  std::to_string(rest.size()) + " bytes where " + std::to_string(expected) +
                  " belong");
  }
  // The sum covers the whole file from byte 0, ring and archive included, not just the dates.
  // Draws from one save joined to dates from another are therefore refused even when their counts
  // agree.
  const std::size_t checked = file.size() - kOwnDatesChecksumSize;
  if (Crc32(file.first(checked)) != Get32(file, checked)) {
    return Refuse("its checksum does not match: the draws or their dates are damaged");
  }
  const int first_day = DayNumber(kFirstCivilDate);
  const int last_day = DayNumber(kLastCivilDate);
  std::vector<CivilDate> dates;
  dates.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i < total; ++i) {
    const std::uint32_t offset =
        Get32(rest, kOwnDatesHeaderSize + static_cast<std::size_t>(kOwnDateSize) * i);
    // Checked before the conversion, so that no day number can overflow.
    if (offset > static_cast<std::uint32_t>(last_day - first_day)) {
      return Refuse("the date of archive record " + std::to_string(i) + " lies past " +
                    IsoText(kLastCivilDate));
    }
    dates.push_back(DateOfDayNumber(first_day + static_cast<int>(offset)));
  }
  // Count and range are settled by now; what is still open is whether the dates run backwards.
  if (auto error = CheckOwnDates(dates, total)) return *error;
  return dates;
}

}  // namespace

std::string NumbersText(const DrawRecord& r) {
  std::string s;
  for (std::uint8_t v : r.numbers) {
    if (!s.empty()) s += ' ';
    // A uint8_t is promoted to int here, so it prints as digits and not as a character.
    s += std::to_string(v);
  }
  return s;
}

bool IsValidDraw(const DrawRecord& record) {
  // Starting from 0 refuses a zero in first place, and so the all-zero record. Asking for each
  // number to be greater than the one before gives order and distinctness in one test: 5 19 19 32
  // 38 fails at the second 19.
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
  // The position must be in range before TotalDraws is used, as the total is worked out from it.
  // Position 2 with 2 passes means 2 x 208 + 2 = 418 draws.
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
  // Extra bytes are accepted only as a dates section; LoadOwnDates then checks its length exactly.
  if (size > needed && !StartsWithDatesTag(block.subspan(needed))) {
    return Refuse("draw history is " + std::to_string(size) + " bytes, longer than the " +
                  std::to_string(needed) + " bytes its header's count of " + std::to_string(total) +
                  " draws needs");
  }

  // Slots count from 1, and slot 1 lies at byte 5, straight after the header.
  for (int slot = 1; slot <= kRingSlots; ++slot) {
    const DrawRecord r = RecordAt(block, static_cast<std::size_t>(kRecordSize * slot));
    if (!IsValidDraw(r)) {
      return Refuse("ring slot " + std::to_string(slot) + kNotADraw + NumbersText(r));
    }
    store.ring_[static_cast<std::size_t>(slot)] = r;
  }
  // Kept so that Serialize can put the same byte back.
  store.pad_byte_ = block[kPadOffset];
  store.archive_.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i < total; ++i) {
    const DrawRecord r = RecordAt(block, BlockSize(i));
    if (!IsValidDraw(r)) {
      return Refuse("archive record " + std::to_string(i) + kNotADraw + NumbersText(r));
    }
    store.archive_.push_back(r);
  }
  if (size > needed) {
    auto dates = LoadOwnDates(block, needed, total);
    if (auto* error = std::get_if<StoreError>(&dates)) return *error;
    store.own_dates_ = std::get<std::vector<CivilDate>>(std::move(dates));
  }
  // Waits until every record has passed IsValidDraw, because the numbers are used directly as
  // indices into the per-number lists.
  for (int i = 0; i < total; ++i) store.IndexDraw(i);

  // The last 208 draws are stored twice, so the two copies must agree. Going back from the newest,
  // m = 0..207 reaches each slot once.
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

// Goes through the same checks as a block from elsewhere, and ends the program when they fail, so
// callers have no error to handle.
DrawStore DrawStore::Builtin() {
  auto loaded = Load(BuiltinDrawBlock());
  if (auto* error = std::get_if<StoreError>(&loaded)) {
    // The block ships inside the binary: a failure here is a build fault, not a user's.
    std::fprintf(stderr, "built-in draw history is damaged: %s\n", error->message.c_str());
    std::abort();
  }
  return std::get<DrawStore>(std::move(loaded));
}

std::variant<DrawStore, StoreError> DrawStore::FromDraws(
    std::span<const DrawRecord> draws, const std::array<std::uint8_t, 3>& header) {
  const long long total = static_cast<long long>(draws.size());
  // The lower limit also keeps count - kRingSlots, where the ring is filled from, at zero or
  // above.
  if (total < kRingSlots) {
    return Refuse(GroupedNumber(total) + " draws, fewer than the " + std::to_string(kRingSlots) +
                  " a history needs");
  }
  if (total > kMaxTotalDraws) {
    return Refuse(GroupedNumber(total) + " draws, more than the store's capacity of " +
                  GroupedNumber(kMaxTotalDraws));
  }
  DrawStore store;
  const int count = static_cast<int>(total);
  // Appending draw i moves RingPosition to slot i mod 208 + 1, wrapping with RingPasses + 1.
  store.ring_position_ = (count - 1) % kRingSlots + 1;
  // The two together give the count back: 208 draws are position 208 with 0 passes, 209 are
  // position 1 with 1 pass. Taking 1 off before dividing is what keeps a full ring from reading as
  // position 0.
  store.ring_passes_ = (count - 1) / kRingSlots;
  store.header_bytes_ = header;
  // Any 208 indices in a row have different remainders, so each slot is filled exactly once.
  for (int i = count - kRingSlots; i < count; ++i) {
    store.ring_[static_cast<std::size_t>(i % kRingSlots + 1)] = draws[static_cast<std::size_t>(i)];
  }
  // Checked in the order a load of the same block checks, so both name the same fault.
  for (int slot = 1; slot <= kRingSlots; ++slot) {
    if (!IsValidDraw(store.DrawRing(slot))) {
      return Refuse("ring slot " + std::to_string(slot) + kNotADraw +
                    NumbersText(store.DrawRing(slot)));
    }
  }
  for (int i = 0; i < count; ++i) {
    if (!IsValidDraw(draws[static_cast<std::size_t>(i)])) {
      return Refuse("archive record " + std::to_string(i) + kNotADraw +
                    NumbersText(draws[static_cast<std::size_t>(i)]));
    }
  }
  // No dates are set, so the result is a calendar history until SetOwnDates gives it some.
  store.archive_.assign(draws.begin(), draws.end());
  for (int i = 0; i < count; ++i) store.IndexDraw(i);
  return store;
}

std::vector<std::uint8_t> DrawStore::Serialize() const {
  std::vector<std::uint8_t> out(BlockSize(TotalDraws()), 0);
  // Both fit a byte: the position is at most 208, and AppendDraw refuses a draw beyond
  // kMaxTotalDraws before the passes could wrap.
  out[0] = static_cast<std::uint8_t>(ring_position_);
  out[1] = static_cast<std::uint8_t>(ring_passes_);
  for (std::size_t j = 0; j < header_bytes_.size(); ++j) out[2 + j] = header_bytes_[j];
  for (int slot = 1; slot <= kRingSlots; ++slot) {
    PutRecord(out, static_cast<std::size_t>(kRecordSize * slot), DrawRing(slot));
  }
  out[kPadOffset] = pad_byte_;
  for (int i = 0; i < TotalDraws(); ++i) PutRecord(out, BlockSize(i), DrawArchive(i));
  // A calendar history ends with its archive; no empty dates section is written.
  if (!HasOwnDates()) return out;
  out.reserve(out.size() + kOwnDatesHeaderSize + kOwnDateSize * own_dates_.size() +
              kOwnDatesChecksumSize);
  out.insert(out.end(), std::begin(kOwnDatesTag), std::end(kOwnDatesTag));
  Put32(out, static_cast<std::uint32_t>(own_dates_.size()));
  const int first_day = DayNumber(kFirstCivilDate);
  for (const CivilDate& d : own_dates_)
    Put32(out, static_cast<std::uint32_t>(DayNumber(d) - first_day));
  // The sum is worked out before Put32 adds to `out`, so it covers everything but itself, as
  // LoadOwnDates expects.
  Put32(out, Crc32(out));
  return out;
}

std::optional<StoreError> DrawStore::SetOwnDates(std::vector<CivilDate> dates) {
  // An empty list is refused as well, since a store has at least 208 draws; this cannot turn a
  // dated history back into a calendar one.
  if (auto error = CheckOwnDates(dates, TotalDraws())) return error;
  own_dates_ = std::move(dates);
  return std::nullopt;
}

RecentDrawTable DrawStore::BuildRecentDraws() const {
  RecentDrawTable rows{};
  // The slot after the newest draw holds the oldest. With position 2, row 1 is slot 3, row 206 is
  // slot 208, row 207 is slot 1, and row 208 is slot 2, the newest.
  int cursor = ring_position_;
  for (int k = 1; k <= kRingSlots; ++k) {
    ++cursor;
    if (cursor > kRingSlots) cursor = 1;
    rows[static_cast<std::size_t>(k)] = DrawRing(cursor);
  }
  rows[kNewDrawRow] = DrawRecord{};
  return rows;
}

std::optional<StoreError> DrawStore::AppendDraw(const DrawRecord& draw,
                                                std::optional<CivilDate> date) {
  if (!IsValidDraw(draw)) {
    return Refuse("new draw" + kNotADraw + NumbersText(draw));
  }
  // Either every draw has its own date or none has; a mixture would break the one-to-one match
  // with the archive, and Load would refuse the saved file.
  if (HasOwnDates() != date.has_value()) {
    return Refuse(HasOwnDates() ? "the new draw has no date, but the history keeps its own"
                                : "the new draw has a date of its own, but the history follows "
                                  "the Tuesday/Friday calendar");
  }
  // The check above makes sure that own_dates_ is not empty here, so back() is valid. The newest
  // date is itself within range, so kFirstCivilDate needs no test of its own. A second draw on the
  // same day is allowed.
  if (date) {
    if (!IsRealDate(*date) || *date < own_dates_.back() || *date > kLastCivilDate) {
      return Refuse("the new draw's date " + IsoText(*date) + " is not within " +
                    IsoText(own_dates_.back()) + ".." + IsoText(kLastCivilDate));
    }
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
  if (date) own_dates_.push_back(*date);
  // Moving the ring position has already raised TotalDraws, so the new record is the last one, at
  // TotalDraws() - 1.
  IndexDraw(TotalDraws() - 1);
  return std::nullopt;
}

std::optional<StoreError> DrawStore::CorrectDraw(int index, const DrawRecord& draw) {
  const int slot = RingSlotOfArchive(index);
  // Slots start at 1, so 0 is free to mean outside the ring; a negative index ends up here too.
  if (slot == 0) {
    return Refuse("draw " + std::to_string(index) + " is not one of the last " +
                  std::to_string(kRingSlots) + " draws (" +
                  std::to_string(TotalDraws() - kRingSlots) + ".." +
                  std::to_string(TotalDraws() - 1) + ")");
  }
  if (!IsValidDraw(draw)) {
    return Refuse("corrected draw" + kNotADraw + NumbersText(draw));
  }
  // Must run before the archive is rewritten: it reads the old numbers from there to know which
  // lists to leave. The draw keeps its place and its date; only the numbers change.
  UnindexDraw(index);
  archive_[static_cast<std::size_t>(index)] = draw;
  ring_[static_cast<std::size_t>(slot)] = draw;
  IndexDraw(index);
  return std::nullopt;
}

int DrawStore::RingSlotOfArchive(int index) const {
  if (index < TotalDraws() - kRingSlots || index >= TotalDraws()) return 0;
  // Steps back from the newest draw's slot by the draw's age. With 418 draws and position 2, index
  // 417 is slot 2, and index 415 gives 0, which wraps to 208.
  int slot = ring_position_ - (TotalDraws() - 1 - index);
  if (slot < 1) slot += kRingSlots;
  return slot;
}

std::span<const int> DrawStore::Occurrences(int n) const {
  // Guards the array lookup, so OccurrencesUpTo also gets an empty list, and a count of 0, for
  // such a number.
  if (!IsGameNumber(n)) return {};
  return occurrences_[static_cast<std::size_t>(n)];
}

int DrawStore::OccurrencesUpTo(int n, int last) const {
  const std::span<const int> list = Occurrences(n);
  // The list is ascending, so the entries before the first one above `last` are the count: with 3,
  // 7, 12 and last = 7 it is 2. A negative `last` gives 0.
  return static_cast<int>(std::upper_bound(list.begin(), list.end(), last) - list.begin());
}

// Appends are at the end of each list; a correction is among the last 208, so the insert
// lands near the end as well.
void DrawStore::IndexDraw(int index) {
  for (std::uint8_t n : archive_[static_cast<std::size_t>(index)].numbers) {
    std::vector<int>& list = occurrences_[n];
    // Keeps the list ascending, which the binary searches here rely on.
    list.insert(std::upper_bound(list.begin(), list.end(), index), index);
  }
}

void DrawStore::UnindexDraw(int index) {
  for (std::uint8_t n : archive_[static_cast<std::size_t>(index)].numbers) {
    std::vector<int>& list = occurrences_[n];
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    // Erases only an exact match, so a draw missing from the list leaves its neighbours alone.
    if (at != list.end() && *at == index) list.erase(at);
  }
}

}  // namespace lk
