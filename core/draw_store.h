// The stored draw history: the ring of the last 208 draws, the archive of every draw, and
// the working tables built from them.
#ifndef LK_CORE_DRAW_STORE_H_
#define LK_CORE_DRAW_STORE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/civil_date.h"
#include "core/game.h"

namespace lk {

// One draw: five distinct numbers 1..39 ascending, or five zeros for a draw not yet entered.
struct DrawRecord {
  std::array<std::uint8_t, kNumbersPerDraw> numbers{};

  // True when `n` is one of the five numbers.
  bool Contains(int n) const {
    for (std::uint8_t v : numbers)
      if (v == n) return true;
    return false;
  }
  // Number at position j = 1..5, as the layouts count them.
  int At(int j) const { return numbers[static_cast<std::size_t>(j - 1)]; }
  bool operator==(const DrawRecord&) const = default;
};

// True when the record holds five distinct numbers 1..39 in ascending order.
bool IsValidDraw(const DrawRecord& record);
// The five numbers with a space between, as messages name a draw: "5 19 22 32 38".
std::string NumbersText(const DrawRecord& record);

inline constexpr int kRingHeaderSize = 5;
inline constexpr int kArchiveOffset = 1046;
inline constexpr int kRecordSize = 5;

// A history with its own dates carries them after the archive: the tag, the count of dates,
// one day number a draw (days since kFirstCivilDate, 4 bytes little-endian), and a CRC-32 of
// every byte of the file before it, so that draws and dates of different saves never pass.
inline constexpr char kOwnDatesTag[8] = {'L', 'K', 'D', 'A', 'T', 'E', 'S', '1'};
inline constexpr int kOwnDatesHeaderSize = 12;  // the tag and the count
inline constexpr int kOwnDateSize = 4;
inline constexpr int kOwnDatesChecksumSize = 4;
// The largest valid stored history: a full archive with its own dates.
inline constexpr long long kMaxStoreBytes =
    kArchiveOffset + static_cast<long long>(kRecordSize) * kMaxTotalDraws + kOwnDatesHeaderSize +
    static_cast<long long>(kOwnDateSize) * kMaxTotalDraws + kOwnDatesChecksumSize;

// Rows 1..209 of the working table (row 0 unused); row 209 is `NewDrawRow`, all zeros.
inline constexpr int kNewDrawRow = kRingSlots + 1;
using RecentDrawTable = std::array<DrawRecord, kNewDrawRow + 1>;

// Why a block was refused: which check failed and, where it applies, which record.
struct StoreError {
  std::string message;
};

class DrawStore {
 public:
  // Reads and validates a stored block; a StoreError names the failed check and the record.
  // Never reads outside `block`.
  static std::variant<DrawStore, StoreError> Load(std::span<const std::uint8_t> block);
  // The block compiled into the program.
  static DrawStore Builtin();
  // A store of `draws` (oldest first) with its ring laid out as appending them one by one
  // would, the given carried header bytes and a zero pad byte. Refused with the reason when
  // there are fewer than 208 or more than kMaxTotalDraws draws, or a draw is not valid.
  static std::variant<DrawStore, StoreError> FromDraws(std::span<const DrawRecord> draws,
                                                       const std::array<std::uint8_t, 3>& header);

  // The same layout back: 1046 + 5 x TotalDraws bytes, then the dates when it has its own.
  std::vector<std::uint8_t> Serialize() const;

  // True when each draw keeps its own date; otherwise the Tuesday/Friday calendar dates them.
  bool HasOwnDates() const { return !own_dates_.empty(); }
  // The own date of every archive record, oldest first; empty for a calendar history.
  const std::vector<CivilDate>& OwnDates() const { return own_dates_; }
  // Gives every draw its own date: one a draw, never going backwards, each a real day within
  // kFirstCivilDate..kLastCivilDate. Refused with the reason, the store left as it was.
  std::optional<StoreError> SetOwnDates(std::vector<CivilDate> dates);

  int RingPosition() const { return ring_position_; }
  int RingPasses() const { return ring_passes_; }
  // RingPasses x 208 + RingPosition, equal to the number of archive records.
  int TotalDraws() const { return ring_passes_ * kRingSlots + ring_position_; }
  // The three header bytes nothing reads; carried unchanged.
  const std::array<std::uint8_t, 3>& HeaderBytes() const { return header_bytes_; }

  // Ring slot k = 1..208.
  const DrawRecord& DrawRing(int slot) const { return ring_[static_cast<std::size_t>(slot)]; }
  // Archive record i = 0..TotalDraws - 1.
  const DrawRecord& DrawArchive(int index) const {
    return archive_[static_cast<std::size_t>(index)];
  }
  const std::vector<DrawRecord>& Archive() const { return archive_; }

  // Rows 1..208 unrolled from the ring in date order, row 209 all zeros.
  RecentDrawTable BuildRecentDraws() const;

  // Appends the next draw: advances RingPosition (208 wraps to 1 with RingPasses + 1), writes
  // that slot and the archive record. Refuses an invalid draw, or one beyond kMaxTotalDraws.
  // A history with its own dates needs the draw's `date`, not before the newest stored one; a
  // calendar history takes none.
  std::optional<StoreError> AppendDraw(const DrawRecord& draw,
                                       std::optional<CivilDate> date = std::nullopt);
  // Rewrites archive record `index`, one of the last 208, and the ring slot that holds it.
  // Refuses an invalid draw or an index outside the last 208.
  std::optional<StoreError> CorrectDraw(int index, const DrawRecord& draw);
  // The ring slot that holds archive record `index`; 0 when it is not one of the last 208.
  int RingSlotOfArchive(int index) const;

  // The archive indices of the draws that hold `n`, ascending; empty for n outside 1..39.
  std::span<const int> Occurrences(int n) const;
  // How many of archive records 0..last hold `n` (none when last < 0).
  int OccurrencesUpTo(int n, int last) const;

 private:
  DrawStore() = default;
  // Adds archive record `index` to, or takes it from, the lists of its numbers.
  void IndexDraw(int index);
  void UnindexDraw(int index);

  int ring_position_ = 0;
  int ring_passes_ = 0;
  std::array<std::uint8_t, 3> header_bytes_{};
  std::uint8_t pad_byte_ = 0;
  std::array<DrawRecord, kRingSlots + 1> ring_{};  // slot 0 unused: the header's place
  std::vector<DrawRecord> archive_;
  std::vector<CivilDate> own_dates_;  // empty: the calendar's dates
  // Per number 1..39, where it was drawn: kept with every append and correction, so a count
  // over the whole archive costs a search instead of a pass.
  PerNumber<std::vector<int>> occurrences_;
};

// The built-in block's bytes (resources/draws.dat, compiled in).
std::span<const std::uint8_t> BuiltinDrawBlock();

}  // namespace lk

#endif  // LK_CORE_DRAW_STORE_H_
