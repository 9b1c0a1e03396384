// Tests of saving an entered draw into the store: corrections of the last 208 draws, appends
// with the ring wrapping and the count's limit, refusals, and the entry cursor afterwards.
#include "core/entry_store.h"

#include <gtest/gtest.h>

#include <variant>

#include "core/date_cursor.h"
#include "core/draw_store.h"
#include "own_dates.h"
#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::Draw;
using testing_blocks::StoreInvariantsHold;
using testing_blocks::StoreWith;

// Five ascending numbers within 1 to 39, so where a save of this draw is refused, the cursor or
// the store's count is the cause and not the draw.
const DrawRecord kEntered = Draw(3, 9, 17, 28, 39);

// Rows 1 to 208 stand for the last 208 draws and row 209 for the draw still to come. With 602
// draws, row 1 selects index 394, row 208 index 601 and row 209 index 602, one past the last
// record. The row is not checked here, so the refusal cases can ask for row 0 or 210.
DateCursor EntryCursorAt(const DrawStore& store, int ring_cursor) {
  DateCursor c = OpenEntryCursor(store.TotalDraws());
  c.RingCursor = ring_cursor;
  c.SelectedDraw = c.TotalDraws - 209 + ring_cursor;
  return c;
}

// A refused save is recorded as a non-fatal failure and the store comes back as it was, so the
// calling test runs on and its later expectations fail too. ASSERT macros cannot be used here
// because they return void.
DrawStore Saved(const DrawStore& store, const DateCursor& cursor, const DrawRecord& draw) {
  auto result = WithEnteredDraw(store, cursor, draw);
  if (auto* error = std::get_if<StoreError>(&result)) {
    ADD_FAILURE() << error->message;
    return store;
  }
  return std::get<DrawStore>(std::move(result));
}

// --- corrections -------------------------------------------------------------------------------

class EntryCorrection : public ::testing::TestWithParam<int> {};

TEST_P(EntryCorrection, ReplacesArchiveRecordRingSlotAndRowOnly) {
  const int ring_cursor = GetParam();
  const DrawStore before = DrawStore::Builtin();
  const RecentDrawTable rows_before = before.BuildRecentDraws();
  const DateCursor cursor = EntryCursorAt(before, ring_cursor);
  // The count is written out instead of being read from the cursor, so a wrong TotalDraws in the
  // cursor shows up. Row 100 gives 493.
  const int index = 602 - 209 + ring_cursor;
  ASSERT_EQ(EnteredDrawIndex(cursor), index);

  const DrawStore after = Saved(before, cursor, kEntered);
  const RecentDrawTable rows = after.BuildRecentDraws();
  EXPECT_EQ(after.TotalDraws(), 602);
  // A correction overwrites a slot in place, so the ring's newest position stays at 186 just as
  // the count stays at 602.
  EXPECT_EQ(after.RingPosition(), 186);
  EXPECT_EQ(after.DrawArchive(index), kEntered);
  EXPECT_EQ(rows[static_cast<std::size_t>(ring_cursor)], kEntered);
  EXPECT_TRUE(StoreInvariantsHold(after, rows));
  for (int i = 0; i < 602; ++i) {
    if (i != index) {
      EXPECT_EQ(after.DrawArchive(i), before.DrawArchive(i)) << i;
    }
  }
  // Rows count from 1, so the comparison starts there and leaves element 0 out.
  for (int k = 1; k <= 208; ++k) {
    if (k != ring_cursor) {
      EXPECT_EQ(rows[static_cast<std::size_t>(k)], rows_before[static_cast<std::size_t>(k)]) << k;
    }
  }
  // The original is a value the caller still holds: it must not have changed.
  EXPECT_EQ(before.Serialize(), DrawStore::Builtin().Serialize());

  // After a correction the cursor stays on the corrected draw, unlike after an append, where its
  // row drops from 209 to 208.
  const DateCursor moved = CursorAfterEntry(cursor, after.TotalDraws());
  EXPECT_EQ(moved.RingCursor, ring_cursor);
  EXPECT_EQ(moved.SelectedDraw, index);
  EXPECT_EQ(moved.TotalDraws, 602);
}

// Row 22 is ring slot 208 and row 23 ring slot 1: either side of the ring's wrap.
INSTANTIATE_TEST_SUITE_P(Rows, EntryCorrection, ::testing::Values(1, 22, 23, 100, 207, 208));

// --- appends -----------------------------------------------------------------------------------

struct AppendCase {
  // Slot of the newest draw, 1 to 208. Together with the passes it gives the count: 208 x passes +
  // position, so 186 with 2 passes is 602 draws.
  int ring_position;
  int ring_passes;
  int position_after;
  int passes_after;
};

class EntryAppend : public ::testing::TestWithParam<AppendCase> {};

TEST_P(EntryAppend, AdvancesRingGrowsArchiveAndMovesCursorToTheNewDraw) {
  const AppendCase& c = GetParam();
  const DrawStore before = StoreWith(c.ring_position, c.ring_passes);
  const int total = before.TotalDraws();
  const DateCursor cursor = EntryCursorAt(before, 209);
  // Archive indices start at 0, so the index equal to the count is the one the new draw will take.
  ASSERT_EQ(cursor.SelectedDraw, total);

  const DrawStore after = Saved(before, cursor, kEntered);
  const RecentDrawTable rows = after.BuildRecentDraws();
  EXPECT_EQ(after.RingPosition(), c.position_after);
  EXPECT_EQ(after.RingPasses(), c.passes_after);
  EXPECT_EQ(after.TotalDraws(), total + 1);
  EXPECT_EQ(after.DrawRing(c.position_after), kEntered);
  EXPECT_EQ(after.DrawArchive(total), kEntered);
  EXPECT_EQ(rows[208], kEntered);
  // The window of 208 rows slides by one, so the former row 1 drops out. From 602 draws, row 1
  // moves from index 394 to 395, which is 602 - 207.
  EXPECT_EQ(rows[1], before.DrawArchive(total - 207));
  EXPECT_TRUE(StoreInvariantsHold(after, rows));
  EXPECT_EQ(before.TotalDraws(), total);

  const DateCursor moved = CursorAfterEntry(cursor, after.TotalDraws());
  EXPECT_EQ(moved.TotalDraws, total + 1);
  // The selected index stays the same while the count grows by one, so the row falls by one: total
  // + 1 - 209 + 208 = total.
  EXPECT_EQ(moved.RingCursor, 208);
  EXPECT_EQ(moved.SelectedDraw, total);
  EXPECT_EQ(rows[static_cast<std::size_t>(moved.RingCursor)],
            after.DrawArchive(moved.SelectedDraw));
}

INSTANTIATE_TEST_SUITE_P(Ring, EntryAppend,
                         ::testing::Values(AppendCase{186, 2, 187, 2},  // the built-in shape
                                           AppendCase{207, 2, 208, 2},  // onto the last slot
                                           AppendCase{208, 2, 1, 3},    // wraps, one more pass
                                           AppendCase{208, 254, 1,
                                                      255},  // the last pass the byte can count
                                           AppendCase{1, 255, 2, 255}));

TEST(EntryAppend, TwoAppendsInARowKeepTheCursorOnTheNewest) {
  DrawStore store = DrawStore::Builtin();
  DateCursor cursor = EntryCursorAt(store, 209);
  store = Saved(store, cursor, kEntered);
  // The cursor carries its own copy of the count, so it has to be renewed from the grown store
  // before the next save; a stale copy is refused.
  cursor = CursorAfterEntry(cursor, store.TotalDraws());
  // The selection window moves one ahead again, to the next draw of the grown store.
  MoveDateCursor(cursor, CursorKind::kEntry, {CursorMove::kOneAhead});
  ASSERT_EQ(cursor.RingCursor, 209);
  ASSERT_EQ(cursor.SelectedDraw, 603);
  // Differs from the first entry, so the two archive checks below would notice if the second save
  // overwrote the first.
  const DrawRecord second = Draw(1, 2, 3, 4, 5);
  store = Saved(store, cursor, second);
  EXPECT_EQ(store.TotalDraws(), 604);
  EXPECT_EQ(store.DrawArchive(602), kEntered);
  EXPECT_EQ(store.DrawArchive(603), second);
  EXPECT_TRUE(StoreInvariantsHold(store, store.BuildRecentDraws()));
}

// --- refusals ----------------------------------------------------------------------------------

TEST(EntryRefusal, AFullCountIsRefusedNotWrapped) {
  // 255 x 208 + 208 = 53248 draws. One more would put the ring on slot 1 with 256 passes, which a
  // byte cannot hold.
  const DrawStore full = StoreWith(208, 255);
  ASSERT_EQ(full.TotalDraws(), kMaxTotalDraws);
  auto result = WithEnteredDraw(full, EntryCursorAt(full, 209), kEntered);
  ASSERT_TRUE(std::holds_alternative<StoreError>(result));
  EXPECT_NE(std::get<StoreError>(result).message.find("255"), std::string::npos);
  // A correction still fits.
  EXPECT_TRUE(
      std::holds_alternative<DrawStore>(WithEnteredDraw(full, EntryCursorAt(full, 208), kEntered)));
}

// Each case spoils one thing, the cursor's count, its row or the draw, and leaves the rest
// acceptable, so the refusal can be put down to that one thing.
struct RefusalCase {
  const char* name;
  int ring_cursor;
  int total_draws_shift;  // added to the cursor's copy of TotalDraws
  DrawRecord draw;
};

class EntryRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EntryRefusals, LeaveNoStore) {
  const RefusalCase& c = GetParam();
  const DrawStore store = DrawStore::Builtin();
  DateCursor cursor = EntryCursorAt(store, c.ring_cursor);
  // Shifted after SelectedDraw was worked out from the true count, so the cursor's total disagrees
  // with the store while its row and index are those of the real store.
  cursor.TotalDraws += c.total_draws_shift;
  auto result = WithEnteredDraw(store, cursor, c.draw);
  ASSERT_TRUE(std::holds_alternative<StoreError>(result)) << c.name;
  EXPECT_FALSE(std::get<StoreError>(result).message.empty());
}

// Bad draws are tried on row 209 and on row 100, so both appends and corrections are seen to check
// the numbers. Out-of-order numbers are refused, not sorted.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryRefusals,
    ::testing::Values(RefusalCase{"stale cursor", 209, -1, kEntered},
                      RefusalCase{"stale cursor correction", 100, 1, kEntered},
                      RefusalCase{"row 0", 0, 0, kEntered},
                      RefusalCase{"row 210", 210, 0, kEntered},
                      RefusalCase{"empty box", 209, 0, Draw(0, 5, 19, 32, 38)},
                      RefusalCase{"not ascending", 209, 0, Draw(5, 19, 22, 38, 32)},
                      RefusalCase{"repeated", 100, 0, Draw(5, 19, 19, 32, 38)},
                      RefusalCase{"above 39", 100, 0, Draw(5, 19, 22, 32, 40)}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest allows only letters, digits and underscores in a parameter's name, so "row 210"
      // becomes "row_210".
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(EntryAppend, AHistoryWithItsOwnDatesGivesTheNewDrawTheNextDrawsDate) {
  // Two a day; the newest day holds only its midday draw, so the evening one is that day's.
  std::vector<CivilDate> dates =
      testing_dates::ScheduleDates({2019, 1, 1}, 420, testing_dates::kDaily, 2);
  // 420 draws at two a day fill 210 days, January 1 to July 29, so this 421st date opens July 30
  // with one draw.
  dates.push_back({2019, 7, 30});
  const DrawStore store = testing_dates::OwnDatedStore(dates);
  const DateCursor cursor = [&] {
    DateCursor c = OpenEntryCursor(store.TotalDraws());
    MoveDateCursor(c, CursorKind::kEntry, {CursorMove::kOneAhead});
    return c;
  }();
  auto saved = WithEnteredDraw(store, cursor, testing_blocks::Draw(3, 9, 12, 27, 39));
  ASSERT_TRUE(std::holds_alternative<DrawStore>(saved));
  // Refers into the variant above, so saved must stay alive and unchanged while evening is in use.
  const DrawStore& evening = std::get<DrawStore>(saved);
  EXPECT_EQ(IsoText(evening.OwnDates().back()), "2019-07-30");
  // Both draws of that day are in: the next goes on the day after.
  auto next = WithEnteredDraw(evening, CursorAfterEntry(cursor, evening.TotalDraws()),
                              testing_blocks::Draw(1, 2, 3, 4, 5));
  ASSERT_TRUE(std::holds_alternative<DrawStore>(next));
  // CursorAfterEntry rests on the draw just saved, so saving again without stepping ahead replaces
  // that draw and the count does not grow.
  EXPECT_EQ(std::get<DrawStore>(next).TotalDraws(), evening.TotalDraws());  // a correction
  DateCursor after = CursorAfterEntry(cursor, evening.TotalDraws());
  MoveDateCursor(after, CursorKind::kEntry, {CursorMove::kOneAhead});
  // Starts from evening again, which the correction above left unchanged because a save returns a
  // new store. The step ahead is what makes this an append, and so gives it a new date.
  auto appended = WithEnteredDraw(evening, after, testing_blocks::Draw(1, 2, 3, 4, 5));
  ASSERT_TRUE(std::holds_alternative<DrawStore>(appended));
  EXPECT_EQ(IsoText(std::get<DrawStore>(appended).OwnDates().back()), "2019-07-31");
}

}  // namespace
}  // namespace lk
