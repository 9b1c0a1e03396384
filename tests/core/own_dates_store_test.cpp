// Tests of a stored history that keeps its own dates: the file's date part round trips, every
// damage of it is refused naming the fault, and appends and corrections keep the dates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "core/draw_calendar.h"
#include "own_dates.h"

namespace lk {
namespace {

using testing_blocks::Bytes;
using testing_dates::DailyStore;

// CRC-32 as zlib computes it, written apart from the store's own.
std::uint32_t Crc(const Bytes& b, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= b[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k)
    b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

void Reseal(Bytes& b) { Put32(b, b.size() - 4, Crc(b, b.size() - 4)); }

constexpr int kDraws = 300;
std::size_t DatesAt() { return kArchiveOffset + kRecordSize * kDraws; }
std::size_t DateOf(int i) { return DatesAt() + 12 + 4 * static_cast<std::size_t>(i); }

TEST(OwnDatesFile, RoundTripsByteForByteAndAddsOnlyTheDatePart) {
  const DrawStore store = DailyStore(kDraws);
  const Bytes bytes = store.Serialize();
  ASSERT_EQ(bytes.size(), DatesAt() + 12 + 4 * kDraws + 4);
  EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(DatesAt()),
                        bytes.begin() + static_cast<long>(DatesAt()) + 8),
            "LKDATES1");
  EXPECT_EQ(bytes[bytes.size() - 4] | bytes[bytes.size() - 3] << 8 | bytes[bytes.size() - 2] << 16 |
                static_cast<std::uint32_t>(bytes[bytes.size() - 1]) << 24,
            Crc(bytes, bytes.size() - 4));
  auto loaded = DrawStore::Load(bytes);
  ASSERT_TRUE(std::holds_alternative<DrawStore>(loaded)) << std::get<StoreError>(loaded).message;
  const DrawStore& back = std::get<DrawStore>(loaded);
  EXPECT_EQ(back.OwnDates(), store.OwnDates());
  EXPECT_EQ(back.Serialize(), bytes);
  // The draws part is the calendar history's layout exactly.
  Bytes block(bytes.begin(), bytes.begin() + static_cast<long>(DatesAt()));
  auto plain = DrawStore::Load(block);
  ASSERT_TRUE(std::holds_alternative<DrawStore>(plain));
  EXPECT_FALSE(std::get<DrawStore>(plain).HasOwnDates());
  EXPECT_EQ(std::get<DrawStore>(plain).Serialize(), block);
}

struct DateDamage {
  const char* name;
  void (*apply)(Bytes&);
  const char* message;
};

class OwnDatesDamageTest : public ::testing::TestWithParam<DateDamage> {};

TEST_P(OwnDatesDamageTest, IsRefusedNamingTheFault) {
  Bytes bytes = DailyStore(kDraws).Serialize();
  GetParam().apply(bytes);
  auto loaded = DrawStore::Load(bytes);
  ASSERT_TRUE(std::holds_alternative<StoreError>(loaded));
  EXPECT_EQ(std::get<StoreError>(loaded).message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, OwnDatesDamageTest,
    ::testing::Values(
        DateDamage{"no_tag", [](Bytes& b) { b[DatesAt()] = 'X'; },
                   "draw history is 3762 bytes, longer than the 2546 bytes its header's count of "
                   "300 draws needs"},
        DateDamage{"cut_in_the_header", [](Bytes& b) { b.resize(DatesAt() + 10); },
                   "its draw dates are cut short: 10 of 1216 bytes"},
        DateDamage{"cut_in_the_dates", [](Bytes& b) { b.resize(b.size() - 7); },
                   "its draw dates are cut short: 1209 bytes where 1216 belong"},
        DateDamage{"bytes_after", [](Bytes& b) { b.push_back(0); },
                   "its draw dates are followed by more bytes: 1217 bytes where 1216 belong"},
        DateDamage{"count", [](Bytes& b) { Put32(b, DatesAt() + 8, 299); },
                   "it holds 299 draw dates for its 300 draws"},
        DateDamage{"a_date_byte", [](Bytes& b) { b[DateOf(17)] ^= 1; },
                   "its checksum does not match: the draws or their dates are damaged"},
        DateDamage{"a_draw_byte",
                   [](Bytes& b) {
                     // Swapped with the same numbers in another order would fail the draw check
                     // first; an archive record of another valid draw fails only the checksum.
                     const std::size_t at = kArchiveOffset + kRecordSize * 3;
                     for (std::size_t j = 0; j < 5; ++j)
                       b[at + j] = static_cast<std::uint8_t>(j + 1);
                   },
                   "its checksum does not match: the draws or their dates are damaged"},
        DateDamage{"backwards",
                   [](Bytes& b) {
                     Put32(b, DateOf(40), 0);
                     Reseal(b);
                   },
                   "the date of archive record 40 (1901-01-01) is before that of record 39 "
                   "(2019-09-30)"},
        DateDamage{"past_the_range",
                   [](Bytes& b) {
                     Put32(b, DateOf(kDraws - 1), 200000);
                     Reseal(b);
                   },
                   "the date of archive record 299 lies past 2199-12-31"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OwnDatesStore, SetOwnDatesRefusesWhatCannotBeAHistorysDates) {
  DrawStore store = DailyStore(kDraws);
  std::vector<CivilDate> dates = store.OwnDates();
  const std::vector<CivilDate> before = dates;
  dates.pop_back();
  EXPECT_TRUE(store.SetOwnDates(dates));
  dates = before;
  dates[5] = {1900, 12, 31};
  EXPECT_TRUE(store.SetOwnDates(dates));
  dates = before;
  dates[5] = {2019, 2, 30};
  EXPECT_TRUE(store.SetOwnDates(dates));
  EXPECT_EQ(store.OwnDates(), before);  // refused, left as it was
}

TEST(OwnDatesStore, AppendNeedsADateNotBeforeTheNewestAndCorrectionKeepsIt) {
  DrawStore store = DailyStore(kDraws);
  const DrawRecord draw = testing_blocks::Draw(1, 2, 3, 4, 5);
  EXPECT_TRUE(store.AppendDraw(draw));                          // no date
  EXPECT_TRUE(store.AppendDraw(draw, CivilDate{2020, 6, 15}));  // before the newest
  EXPECT_EQ(store.TotalDraws(), kDraws);
  EXPECT_FALSE(store.AppendDraw(draw, CivilDate{2020, 6, 16}));  // a second draw that day
  EXPECT_FALSE(store.AppendDraw(draw, CivilDate{2020, 6, 18}));
  EXPECT_EQ(IsoText(store.OwnDates().back()), "2020-06-18");
  EXPECT_FALSE(store.CorrectDraw(kDraws, testing_blocks::Draw(6, 7, 8, 9, 10)));
  EXPECT_EQ(IsoText(store.OwnDates()[kDraws]), "2020-06-16");
  // A calendar history takes no date.
  DrawStore builtin = DrawStore::Builtin();
  EXPECT_TRUE(builtin.AppendDraw(draw, CivilDate{1997, 2, 28}));
  EXPECT_FALSE(builtin.AppendDraw(draw));
  EXPECT_FALSE(builtin.HasOwnDates());
}

}  // namespace
}  // namespace lk
