// Tests of the draw history store: the built-in figures, the stored layout, validation of
// damaged blocks, and the ring/archive invariants through append and correction.
#include "core/draw_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::Bytes;
using testing_blocks::Draw;
using testing_blocks::MakeBlock;
using testing_blocks::SyntheticDraw;

// Copies the built-in block into a vector of its own, so a test can cut, extend or overwrite it
// while the next call still returns the intact bytes to compare against.
Bytes BuiltinBytes() {
  const auto block = BuiltinDrawBlock();
  return Bytes(block.begin(), block.end());
}

// ADD_FAILURE records the store's message but does not stop the test. On a refused block the
// std::get below then throws std::bad_variant_access, which ends it. Recording first is what puts
// the reason for the refusal in the output.
DrawStore LoadOrDie(const Bytes& bytes) {
  auto loaded = DrawStore::Load(bytes);
  if (auto* e = std::get_if<StoreError>(&loaded)) ADD_FAILURE() << "refused: " << e->message;
  return std::get<DrawStore>(loaded);
}

// Every invariant of a store, checked from the outside.
void ExpectInvariants(const DrawStore& s) {
  // The ASSERT macros in here return from this helper only. After a failure the calling test
  // carries on with its next statement, so code placed after a call cannot assume that the
  // invariants held.
  const int total = s.TotalDraws();
  ASSERT_EQ(static_cast<int>(s.Archive().size()), total);
  // The ring walk below reads 208 archive records back from the newest. With fewer draws, total -
  // 1 - m would go below zero, so this check has to come first.
  ASSERT_GE(total, 208);
  for (int i = 0; i < total; ++i) ASSERT_TRUE(IsValidDraw(s.DrawArchive(i))) << "archive " << i;
  // Walks the ring from the newest draw to the oldest and compares each slot with the archive
  // record at the same distance from the end. At RingPosition 186 the walk visits slots 186 down
  // to 1, then 208 down to 187.
  int slot = s.RingPosition();
  for (int m = 0; m < 208; ++m) {
    ASSERT_EQ(s.DrawRing(slot), s.DrawArchive(total - 1 - m)) << "slot " << slot << ", m " << m;
    ASSERT_EQ(s.RingSlotOfArchive(total - 1 - m), slot);
    slot = slot == 1 ? 208 : slot - 1;
  }
  // The rows run the other way from the walk above, oldest first. With 602 draws, row 1 is archive
  // 602 - 209 + 1 = 394 and row 208 is archive 601. Index 0 of the table is not looked at.
  const RecentDrawTable rows = s.BuildRecentDraws();
  for (int k = 1; k <= 208; ++k)
    ASSERT_EQ(rows[static_cast<std::size_t>(k)], s.DrawArchive(total - 209 + k)) << "row " << k;
  ASSERT_EQ(rows[kNewDrawRow], DrawRecord{});
  // The index of where each number was drawn agrees with the archive itself.
  for (int n = 1; n <= 39; ++n) {
    // Rebuilt by scanning the archive, so an index that an append or a correction failed to update
    // shows up as a difference. The scan yields ascending positions, which makes the order of
    // Occurrences() part of the check as well as its contents.
    std::vector<int> drawn;
    for (int i = 0; i < total; ++i)
      if (s.DrawArchive(i).Contains(n)) drawn.push_back(i);
    const std::span<const int> listed = s.Occurrences(n);
    ASSERT_EQ(std::vector<int>(listed.begin(), listed.end()), drawn) << "number " << n;
    // The limits sit on the edges: before the first draw, the first draw, the last draw that has
    // left the ring, the two newest, and one past the end. The count includes the draw at `last`
    // itself, so -1 gives 0 and both total - 1 and total give the full count.
    for (int last : {-1, 0, total - 209, total - 2, total - 1, total}) {
      const auto upto = std::count_if(drawn.begin(), drawn.end(), [&](int i) { return i <= last; });
      ASSERT_EQ(s.OccurrencesUpTo(n, last), upto) << "number " << n << " up to " << last;
    }
  }
  // 0 and 40 are the nearest values outside 1..39, and asking for them yields an empty list.
  ASSERT_TRUE(s.Occurrences(0).empty());
  ASSERT_TRUE(s.Occurrences(40).empty());
  // The size is 1046 bytes ahead of the archive plus five for each draw, so 602 draws take 4056.
  // Loading the saved bytes and saving them again must give the same bytes, which shows that the
  // store writes only what its own validation accepts.
  const Bytes saved = s.Serialize();
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(1046 + 5 * total));
  auto reloaded = DrawStore::Load(saved);
  ASSERT_TRUE(std::holds_alternative<DrawStore>(reloaded))
      << std::get<StoreError>(reloaded).message;
  ASSERT_EQ(std::get<DrawStore>(reloaded).Serialize(), saved);
}

// --- the built-in history ------------------------------------------------------------------

TEST(BuiltinStore, HeaderFigures) {
  // The total follows from the other two figures: two full passes of 208 plus position 186 make
  // 602 draws. A change to the built-in data has to keep the three in step.
  const DrawStore s = DrawStore::Builtin();
  EXPECT_EQ(s.RingPosition(), 186);
  EXPECT_EQ(s.RingPasses(), 2);
  EXPECT_EQ(s.TotalDraws(), 602);
  EXPECT_EQ(s.Archive().size(), 602u);
  EXPECT_EQ(s.HeaderBytes(), (std::array<std::uint8_t, 3>{200, 0, 0}));
  EXPECT_EQ(BuiltinDrawBlock().size(), 4056u);
  ExpectInvariants(s);
}

TEST(BuiltinStore, NamedRecords) {
  // Spot checks around the places where an index is easily off by one: both ends of the archive,
  // the newest and oldest ring slots, and the wrap from slot 208 to slot 1, which falls between
  // rows 22 and 23.
  const DrawStore s = DrawStore::Builtin();
  const RecentDrawTable rows = s.BuildRecentDraws();
  struct Case {
    const char* what;
    DrawRecord actual;
    DrawRecord expected;
  };
  const Case cases[] = {
      {"archive 0", s.DrawArchive(0), Draw(6, 10, 23, 24, 30)},
      {"archive 601", s.DrawArchive(601), Draw(5, 19, 22, 32, 38)},
      {"archive 394", s.DrawArchive(394), Draw(10, 16, 23, 31, 35)},
      {"slot 186 (newest)", s.DrawRing(186), Draw(5, 19, 22, 32, 38)},
      {"slot 187 (oldest)", s.DrawRing(187), Draw(10, 16, 23, 31, 35)},
      {"slot 208", s.DrawRing(208), Draw(6, 18, 23, 37, 38)},
      {"slot 1", s.DrawRing(1), Draw(10, 21, 25, 28, 35)},
      {"row 1", rows[1], Draw(10, 16, 23, 31, 35)},
      {"row 22", rows[22], Draw(6, 18, 23, 37, 38)},
      {"row 23", rows[23], Draw(10, 21, 25, 28, 35)},
      {"row 208", rows[208], Draw(5, 19, 22, 32, 38)},
      {"row 209", rows[209], Draw(0, 0, 0, 0, 0)},
  };
  // EXPECT rather than ASSERT, so one run lists all the records that differ, each with its label.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  for (int k = 1; k <= 208; ++k)
    EXPECT_EQ(rows[static_cast<std::size_t>(k)], s.DrawArchive(393 + k)) << "row " << k;
}

TEST(BuiltinStore, RingSlotOfArchive) {
  // For a draw still in the ring the slot is index % 208 + 1: 601 gives 186, 416 gives 1 and 415
  // gives 208. Index 393 is one older than the oldest draw held, so it gives 0, as do indices
  // outside the archive. INT_MIN and INT_MAX are there because arithmetic done before the range
  // check could overflow on them.
  const DrawStore s = DrawStore::Builtin();
  const std::pair<int, int> cases[] = {{601, 186},   {600, 185},  {416, 1}, {415, 208},
                                       {394, 187},   {393, 0},    {602, 0}, {-1, 0},
                                       {INT_MIN, 0}, {INT_MAX, 0}};
  for (const auto& [index, slot] : cases) EXPECT_EQ(s.RingSlotOfArchive(index), slot) << index;
}

// --- layout round trip -----------------------------------------------------------------------

TEST(StoreLayout, BuiltinRoundTripsByteForByte) {
  EXPECT_EQ(DrawStore::Builtin().Serialize(), BuiltinBytes());
}

// The two figures fix the number of draws as passes * 208 + position, so {3, 4} stands for 4 * 208
// + 3 = 835.
struct Shape {
  int ring_position;
  int ring_passes;
};

class StoreShapeTest : public ::testing::TestWithParam<Shape> {};

// Loads a block whose three header bytes differ from the built-in 200, 0, 0. HeaderBytes() shows
// those three carried over. The last argument, 0xab, is not among them, so only the byte-for-byte
// comparison with Serialize() covers it.
TEST_P(StoreShapeTest, LoadsCarriesUnreadBytesAndRoundTrips) {
  const Shape shape = GetParam();
  const Bytes bytes = MakeBlock(shape.ring_position, shape.ring_passes, 7, 255, 1, 0xab);
  const DrawStore s = LoadOrDie(bytes);
  EXPECT_EQ(s.RingPosition(), shape.ring_position);
  EXPECT_EQ(s.RingPasses(), shape.ring_passes);
  EXPECT_EQ(s.HeaderBytes(), (std::array<std::uint8_t, 3>{7, 255, 1}));
  EXPECT_EQ(s.Serialize(), bytes);
  ExpectInvariants(s);
}

// The shapes run from the smallest store, {208, 0} with 208 draws, to the largest, {208, 255} with
// 53,248. {1, 1} has just wrapped and {207, 1} is one slot short of a full ring.
INSTANTIATE_TEST_SUITE_P(Shapes, StoreShapeTest,
                         ::testing::Values(Shape{208, 0}, Shape{1, 1}, Shape{207, 1}, Shape{186, 2},
                                           Shape{3, 4}, Shape{208, 255}));

// --- damaged blocks ----------------------------------------------------------------------------

struct Damage {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // letters, digits and underscores.
  const char* name;
  // Works on a fresh copy of the built-in block for each case and may change its length as well as
  // its contents.
  std::function<void(Bytes&)> damage;
  // Each part must occur somewhere in the message. The rest of the wording is left free, so a part
  // needs enough context to be telling: "RingPosition 209 " ends in a space to mark the end of the
  // number.
  std::vector<std::string> message_parts;
};

// Overwrites five bytes in place without checking the record, so the damage cases can store draws
// the store itself would refuse. The offset must leave room for all five.
void SetRecord(Bytes& b, std::size_t offset, const DrawRecord& r) {
  std::copy(r.numbers.begin(), r.numbers.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
}
// Slots count from 1, so slot 1 starts at byte 5, directly after the header, and slot 208 takes
// bytes 1040 to 1044. Archive records count from 0, starting at byte 1046.
std::size_t Slot(int k) { return static_cast<std::size_t>(5 * k); }
std::size_t Rec(int i) { return static_cast<std::size_t>(1046 + 5 * i); }

// A valid draw that differs from the one stored at `offset`.
DrawRecord OtherDraw(const Bytes& b, std::size_t offset) {
  // A mismatch case needs a draw that passes validation, since an invalid one would be refused for
  // a different fault. It also has to differ from the stored one, hence the second choice when 1 2
  // 3 4 5 is already there.
  const DrawRecord first = Draw(1, 2, 3, 4, 5);
  return std::equal(first.numbers.begin(), first.numbers.end(), b.begin() + offset)
             ? Draw(1, 2, 3, 4, 6)
             : first;
}

class DamagedBlockTest : public ::testing::TestWithParam<Damage> {};

// Damages a copy of the built-in block and expects Load to give an error naming the place and the
// values at fault. The holds_alternative check is an ASSERT because reading the message from a
// loaded store would throw.
TEST_P(DamagedBlockTest, IsRefusedNamingTheFault) {
  Bytes bytes = BuiltinBytes();
  GetParam().damage(bytes);
  auto loaded = DrawStore::Load(bytes);
  ASSERT_TRUE(std::holds_alternative<StoreError>(loaded));
  const std::string& message = std::get<StoreError>(loaded).message;
  for (const std::string& part : GetParam().message_parts)
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, part, message);
}

// The built-in block is RingPosition 186, RingPasses 2: slot k holds archive 601 - (186 - k)
// for k <= 186 and archive 601 - (394 - k) above.
INSTANTIATE_TEST_SUITE_P(
    Blocks, DamagedBlockTest,
    ::testing::Values(
        Damage{"Empty", [](Bytes& b) { b.clear(); }, {"0 bytes", "5-byte header"}},
        Damage{"HeaderCut", [](Bytes& b) { b.resize(4); }, {"4 bytes", "5-byte header"}},
        Damage{"RingCut", [](Bytes& b) { b.resize(1000); }, {"1000 bytes", "shorter", "4056"}},
        Damage{"LastByteMissing", [](Bytes& b) { b.pop_back(); }, {"4055", "shorter", "602"}},
        Damage{"ExtraByte", [](Bytes& b) { b.push_back(0); }, {"4057", "longer", "4056"}},
        Damage{"RingPositionZero", [](Bytes& b) { b[0] = 0; }, {"RingPosition 0 ", "1..208"}},
        Damage{"RingPosition209", [](Bytes& b) { b[0] = 209; }, {"RingPosition 209 "}},
        Damage{"RingPosition255", [](Bytes& b) { b[0] = 255; }, {"RingPosition 255 "}},
        Damage{"RingPassesZero", [](Bytes& b) { b[1] = 0; }, {"186 draws", "fewer than", "208"}},
        Damage{"RingPassesTooMany", [](Bytes& b) { b[1] = 3; }, {"shorter", "5096", "810"}},
        Damage{"RingPassesTooFew", [](Bytes& b) { b[1] = 1; }, {"longer", "3016", "394"}},
        Damage{"RingSlot1Zero", [](Bytes& b) { b[Slot(1)] = 0; }, {"ring slot 1 is not"}},
        Damage{"RingSlot208Forty",
               [](Bytes& b) { b[Slot(208) + 4] = 40; },
               {"ring slot 208 is not", "40"}},
        Damage{"RingSlotRepeat",
               [](Bytes& b) { SetRecord(b, Slot(100), Draw(3, 7, 7, 20, 30)); },
               {"ring slot 100 is not", "3 7 7 20 30"}},
        Damage{"RingSlotDescending",
               [](Bytes& b) { SetRecord(b, Slot(5), Draw(30, 20, 10, 5, 1)); },
               {"ring slot 5 is not"}},
        Damage{"ArchiveFirstZeros",
               [](Bytes& b) { SetRecord(b, Rec(0), Draw(0, 0, 0, 0, 0)); },
               {"archive record 0 is not", "0 0 0 0 0"}},
        Damage{
            "ArchiveLastForty", [](Bytes& b) { b[Rec(601)] = 40; }, {"archive record 601 is not"}},
        Damage{"ArchiveOldRepeat",
               [](Bytes& b) { b[Rec(300) + 1] = b[Rec(300)]; },
               {"archive record 300 is not"}},
        Damage{"NewestArchiveDiffers",
               [](Bytes& b) { SetRecord(b, Rec(601), OtherDraw(b, Rec(601))); },
               {"ring slot 186 ", "archive record 601", "does not match"}},
        Damage{"OldestArchiveDiffers",
               [](Bytes& b) { SetRecord(b, Rec(394), OtherDraw(b, Rec(394))); },
               {"ring slot 187 ", "archive record 394", "does not match"}},
        Damage{"RingSlotDiffers",
               [](Bytes& b) { SetRecord(b, Slot(10), OtherDraw(b, Slot(10))); },
               {"ring slot 10 ", "archive record 425", "does not match"}},
        Damage{"RingSlotAfterWrapDiffers",
               [](Bytes& b) { SetRecord(b, Slot(208), OtherDraw(b, Slot(208))); },
               {"ring slot 208 ", "archive record 415", "does not match"}}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DamagedBlock, AnyChangedRingByteIsRefused) {
  // Each ring byte is held twice (ring and archive), so no single change can slip through.
  const Bytes good = BuiltinBytes();
  // Bytes 5 to 1044 are the ring's 208 slots of five. Byte 1045 lies between ring and archive and
  // belongs to neither, so it is left out.
  for (std::size_t offset = 5; offset < 1045; ++offset) {
    Bytes b = good;
    // Adding 1 can leave a valid draw: the newest, 5 19 22 32 38, becomes 5 19 22 32 39. Such a
    // change is caught only by comparing the slot with its archive record, not by checking the
    // numbers.
    b[offset] = static_cast<std::uint8_t>(b[offset] + 1);
    EXPECT_TRUE(std::holds_alternative<StoreError>(DrawStore::Load(b))) << "offset " << offset;
  }
}

// --- append ----------------------------------------------------------------------------------

TEST(AppendDraw, AdvancesAndWrapsTheRing) {
  // 207 and 1 make 415 draws, one short of the end of a pass, so the first append fills slot 208
  // and the second has to wrap.
  DrawStore s = LoadOrDie(MakeBlock(207, 1));
  const DrawRecord first = Draw(2, 9, 17, 33, 39);
  const DrawRecord second = Draw(1, 4, 8, 16, 32);

  ASSERT_EQ(s.AppendDraw(first), std::nullopt);
  EXPECT_EQ(s.RingPosition(), 208);
  // Filling slot 208 does not complete the pass count: 1 * 208 + 208 = 416. RingPasses goes up
  // only when the next draw enters slot 1, giving 2 * 208 + 1 = 417. Raising it a step early would
  // make the total 208 too high.
  EXPECT_EQ(s.RingPasses(), 1);
  EXPECT_EQ(s.TotalDraws(), 416);
  EXPECT_EQ(s.DrawRing(208), first);
  EXPECT_EQ(s.DrawArchive(415), first);
  ExpectInvariants(s);

  ASSERT_EQ(s.AppendDraw(second), std::nullopt);
  EXPECT_EQ(s.RingPosition(), 1);
  EXPECT_EQ(s.RingPasses(), 2);
  EXPECT_EQ(s.TotalDraws(), 417);
  EXPECT_EQ(s.DrawRing(1), second);
  EXPECT_EQ(s.DrawRing(208), first);
  EXPECT_EQ(s.DrawArchive(416), second);
  const RecentDrawTable rows = s.BuildRecentDraws();
  EXPECT_EQ(rows[208], second);
  EXPECT_EQ(rows[207], first);
  ExpectInvariants(s);
  // The three other header bytes stay as loaded, even across the wrap.
  EXPECT_EQ(s.HeaderBytes(), (std::array<std::uint8_t, 3>{200, 0, 0}));
}

// The bad draws cover zeros, a zero in first place, 40 and 255 above the range, a repeated number,
// and five good numbers in the wrong order. The saved bytes are compared after each one, so a
// refusal that had already moved the ring would show.
TEST(AppendDraw, RefusesInvalidDrawsAndLeavesTheStore) {
  const DrawRecord bad[] = {Draw(0, 0, 0, 0, 0),    Draw(0, 1, 2, 3, 4), Draw(1, 2, 3, 4, 40),
                            Draw(5, 5, 10, 20, 30), Draw(1, 2, 3, 5, 4), Draw(39, 30, 20, 10, 1),
                            Draw(1, 2, 3, 4, 255)};
  DrawStore s = DrawStore::Builtin();
  const Bytes before = s.Serialize();
  for (const DrawRecord& d : bad) {
    const auto error = s.AppendDraw(d);
    ASSERT_TRUE(error.has_value());
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, "five distinct ascending", error->message);
    EXPECT_EQ(s.Serialize(), before);
  }
}

TEST(AppendDraw, RefusesToWrapPastTheLastRingPass) {
  // 255 * 208 + 207 = 53,247 draws, one below capacity. The first append still fits because it
  // fills slot 208 without a new pass. The next would need pass 256, which the single byte for
  // RingPasses cannot hold, so it is refused and the store stays as it was.
  DrawStore s = LoadOrDie(MakeBlock(207, 255));
  ASSERT_EQ(s.AppendDraw(Draw(1, 2, 3, 4, 5)), std::nullopt);
  EXPECT_EQ(s.TotalDraws(), kMaxTotalDraws);
  const Bytes full = s.Serialize();
  const auto error = s.AppendDraw(Draw(6, 7, 8, 9, 10));
  ASSERT_TRUE(error.has_value());
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "RingPasses", error->message);
  EXPECT_EQ(s.RingPosition(), 208);
  EXPECT_EQ(s.RingPasses(), 255);
  EXPECT_EQ(s.Serialize(), full);
}

// --- correction --------------------------------------------------------------------------------

struct CorrectionCase {
  Shape shape;
  int back;  // places before the newest draw
  int slot;  // the ring slot that must change with it
};

class CorrectDrawTest : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectDrawTest, RewritesArchiveAndRingSlotOnly) {
  const CorrectionCase c = GetParam();
  DrawStore s = LoadOrDie(MakeBlock(c.shape.ring_position, c.shape.ring_passes));
  const int index = s.TotalDraws() - 1 - c.back;
  // The replacement must differ from the stored draw, or the test would pass with a CorrectDraw
  // that did nothing.
  const DrawRecord fixed =
      s.DrawArchive(index) == Draw(1, 2, 3, 4, 5) ? Draw(1, 2, 3, 4, 6) : Draw(1, 2, 3, 4, 5);
  // A copy of the whole archive with one record replaced. Comparing it with the result shows that
  // the neighbouring draws were left alone.
  std::vector<DrawRecord> expected = s.Archive();
  expected[static_cast<std::size_t>(index)] = fixed;

  ASSERT_EQ(s.CorrectDraw(index, fixed), std::nullopt);
  EXPECT_EQ(s.Archive(), expected);
  EXPECT_EQ(s.DrawRing(c.slot), fixed);
  EXPECT_EQ(s.RingPosition(), c.shape.ring_position);
  EXPECT_EQ(s.RingPasses(), c.shape.ring_passes);
  // Checks the other slots against the archive, and that the lists of where each number was drawn
  // have moved from the old draw's numbers to the new one's.
  ExpectInvariants(s);
}

// The pairs sit on both sides of the wrap: from position 186, going 185 back reaches slot 1 and
// 186 back reaches slot 208. 207 back is the oldest draw the ring holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectDrawTest,
    ::testing::Values(CorrectionCase{{186, 2}, 0, 186}, CorrectionCase{{186, 2}, 207, 187},
                      CorrectionCase{{186, 2}, 185, 1}, CorrectionCase{{186, 2}, 186, 208},
                      CorrectionCase{{3, 4}, 3, 208}, CorrectionCase{{3, 4}, 2, 1},
                      CorrectionCase{{208, 0}, 207, 1}, CorrectionCase{{208, 0}, 0, 208}));

TEST(CorrectDraw, RefusesOutsideTheLast208OrInvalidDraws) {
  DrawStore s = DrawStore::Builtin();
  const Bytes before = s.Serialize();
  // The ring of 602 draws holds archive 394 to 601, so 393 and 602 are the nearest indices on
  // either side. 393 and 0 are real draws, but older than the ring and so not open to correction.
  const int indices[] = {393, 602, 603, -1, 0, INT_MIN, INT_MAX};
  for (int index : indices) {
    const auto error = s.CorrectDraw(index, Draw(1, 2, 3, 4, 5));
    ASSERT_TRUE(error.has_value()) << index;
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, "not one of the last 208", error->message);
  }
  // 500 lies inside the last 208, which leaves the repeated 2 as the only reason to refuse.
  const auto error = s.CorrectDraw(500, Draw(1, 2, 2, 4, 5));
  ASSERT_TRUE(error.has_value());
  EXPECT_PRED_FORMAT2(::testing::IsSubstring, "five distinct ascending", error->message);
  EXPECT_EQ(s.Serialize(), before);
}

// --- a store built from a list of draws ---------------------------------------------------------

constexpr std::array<std::uint8_t, 3> kBuiltinHeader = {200, 0, 0};

TEST(DrawStoreFromDraws, RefusesTooFewAndTooManyDraws) {
  // The draws are valid ones, so their number is the only fault. The accepted list of 208 equal
  // draws below also shows that a draw may repeat within a history.
  const std::vector<DrawRecord> few(207, Draw(1, 2, 3, 4, 5));
  auto refused = DrawStore::FromDraws(few, kBuiltinHeader);
  ASSERT_TRUE(std::holds_alternative<StoreError>(refused));
  EXPECT_EQ(std::get<StoreError>(refused).message, "207 draws, fewer than the 208 a history needs");
  const std::vector<DrawRecord> many(kMaxTotalDraws + 1, Draw(1, 2, 3, 4, 5));
  refused = DrawStore::FromDraws(many, kBuiltinHeader);
  ASSERT_TRUE(std::holds_alternative<StoreError>(refused));
  EXPECT_EQ(std::get<StoreError>(refused).message,
            "53,249 draws, more than the store's capacity of 53,248");
  const std::vector<DrawRecord> exactly(208, Draw(1, 2, 3, 4, 5));
  EXPECT_TRUE(std::holds_alternative<DrawStore>(DrawStore::FromDraws(exactly, kBuiltinHeader)));
}

// The same store as appending the draws one by one to a full ring would give, and the fault of
// a bad draw named as a load of the same block names it.
TEST(DrawStoreFromDraws, LaysOutTheRingAsAppendsDoAndNamesABadDraw) {
  // With 208 slots this is 641 draws, three full passes and 17 more, so the finished ring is
  // partly overwritten and ends at position 17.
  std::vector<DrawRecord> draws(3 * kRingSlots + 17);
  for (std::size_t i = 0; i < draws.size(); ++i) draws[i] = SyntheticDraw(static_cast<int>(i));
  auto built = DrawStore::FromDraws(draws, kBuiltinHeader);
  ASSERT_TRUE(std::holds_alternative<DrawStore>(built));
  // Starts from the first full ring and appends the other 433 draws, so the ring reaches its final
  // layout by single steps to compare with the one built in one go.
  DrawStore appended =
      std::get<DrawStore>(DrawStore::FromDraws(std::span(draws).first(kRingSlots), kBuiltinHeader));
  for (std::size_t i = kRingSlots; i < draws.size(); ++i)
    ASSERT_FALSE(appended.AppendDraw(draws[i]).has_value());
  EXPECT_EQ(std::get<DrawStore>(built).Serialize(), appended.Serialize());
  // The occurrence index is not part of the saved bytes, so equal blocks do not prove it equal; it
  // is compared separately.
  EXPECT_EQ(std::get<DrawStore>(built).OccurrencesUpTo(7, 600), appended.OccurrencesUpTo(7, 600));

  // Draw 3 has long left the ring and exists in the archive only, while 639, the last but one, is
  // also in slot 639 % 208 + 1 = 16.
  for (const std::size_t bad : {std::size_t{3}, draws.size() - 2}) {
    std::vector<DrawRecord> damaged = draws;
    damaged[bad] = Draw(5, 4, 3, 2, 1);
    auto refused = DrawStore::FromDraws(damaged, kBuiltinHeader);
    ASSERT_TRUE(std::holds_alternative<StoreError>(refused)) << bad;
    std::vector<std::uint8_t> block = std::get<DrawStore>(built).Serialize();
    // The same fault written into the stored block itself.
    const int slot = static_cast<int>(bad % kRingSlots) + 1;
    // The ring holds the last 208 of the 641 draws, so the first index in it is 433. For those the
    // bad draw goes into both copies, as one bad draw in the list would; changing a single copy
    // would make ring and archive disagree as well.
    const bool in_ring = bad + kRingSlots >= draws.size();
    const std::size_t archive_at = kArchiveOffset + kRecordSize * bad;
    for (std::size_t j = 0; j < 5; ++j) {
      block[archive_at + j] = damaged[bad].numbers[j];
      if (in_ring)
        block[static_cast<std::size_t>(kRecordSize * slot) + j] = damaged[bad].numbers[j];
    }
    auto reloaded = DrawStore::Load(block);
    ASSERT_TRUE(std::holds_alternative<StoreError>(reloaded)) << bad;
    EXPECT_EQ(std::get<StoreError>(refused).message, std::get<StoreError>(reloaded).message) << bad;
  }
}

}  // namespace
}  // namespace lk
