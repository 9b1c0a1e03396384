// Tests of the date cursor of the selection windows: where each window opens and how every
// cursor command moves, clamps or ignores the cursor.
#include "core/date_cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/cursor_commands.h"

namespace lk {
namespace {

constexpr int kTotal = 602;  // draws in the built-in history

TEST(DateCursor, OpeningPositions) {
  const DateCursor chart = OpenChartCursor(kTotal);
  EXPECT_EQ(chart.DrawLimit, 602);
  EXPECT_EQ(chart.SelectedDraw, 601);
  const DateCursor graph = OpenGraphCursor(kTotal);
  EXPECT_EQ(graph.DrawLimit, 602);
  EXPECT_EQ(graph.SelectedDraw, 0);
  const DateCursor entry = OpenEntryCursor(kTotal);
  EXPECT_EQ(entry.TotalDraws, 602);
  EXPECT_EQ(entry.RingCursor, 208);
  EXPECT_EQ(entry.SelectedDraw, 601);
}

struct MoveCase {
  const char* name;
  CursorKind kind;
  int start;  // SelectedDraw for the archive kind, RingCursor for the entry kind
  std::vector<int> commands;
  int selected;     // SelectedDraw afterwards
  int ring_cursor;  // RingCursor afterwards (entry kind only)
};

class CursorMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoveTest, Moves) {
  const MoveCase& c = GetParam();
  DateCursor cursor;
  if (c.kind == CursorKind::kArchive) {
    cursor = OpenChartCursor(kTotal);
    cursor.SelectedDraw = c.start;
  } else {
    cursor = OpenEntryCursor(kTotal);
    cursor.RingCursor = c.start;
    cursor.SelectedDraw = kTotal - 209 + c.start;
  }
  for (int command : c.commands) {
    MoveCursorByCommand(cursor, c.kind, command);
    if (c.kind == CursorKind::kEntry) {
      ASSERT_GE(cursor.RingCursor, 1);
      ASSERT_LE(cursor.RingCursor, 209);
      ASSERT_EQ(cursor.SelectedDraw, cursor.TotalDraws - 209 + cursor.RingCursor);
    } else {
      ASSERT_GE(cursor.SelectedDraw, 0);
      ASSERT_LT(cursor.SelectedDraw, cursor.DrawLimit);
    }
  }
  EXPECT_EQ(cursor.SelectedDraw, c.selected);
  if (c.kind == CursorKind::kEntry) {
    EXPECT_EQ(cursor.RingCursor, c.ring_cursor);
    EXPECT_EQ(cursor.TotalDraws, kTotal);
  } else {
    EXPECT_EQ(cursor.DrawLimit, kTotal);
  }
}

constexpr CursorKind kA = CursorKind::kArchive;
constexpr CursorKind kE = CursorKind::kEntry;

INSTANTIATE_TEST_SUITE_P(
    Rules, CursorMoveTest,
    ::testing::Values(
        // Chart and graph selection: SelectedDraw clamped into 0..601.
        MoveCase{"BackAtFirst", kA, 0, {kIdDrawBack}, 0, 0},
        MoveCase{"BackOne", kA, 300, {kIdDrawBack}, 299, 0},
        MoveCase{"EightBackAt5", kA, 5, {kIdEightBack}, 0, 0},
        MoveCase{"EightBackAt8", kA, 8, {kIdEightBack}, 0, 0},
        MoveCase{"EightBackAt9", kA, 9, {kIdEightBack}, 1, 0},
        MoveCase{"Back500At499", kA, 499, {303}, 0, 0},
        MoveCase{"Back500At500", kA, 500, {303}, 0, 0},
        MoveCase{"Back500At501", kA, 501, {303}, 1, 0},
        MoveCase{"Back100And200", kA, 450, {301, 302}, 150, 0},
        MoveCase{"Back1000", kA, 601, {304}, 0, 0},
        MoveCase{"EightAheadAt597", kA, 597, {kIdEightAhead}, 601, 0},
        MoveCase{"EightAheadAt593", kA, 593, {kIdEightAhead}, 601, 0},
        MoveCase{"EightAheadAt592", kA, 592, {kIdEightAhead}, 600, 0},
        MoveCase{"Forward1000From0", kA, 0, {404}, 601, 0},
        MoveCase{"Forward500", kA, 100, {403}, 600, 0},
        MoveCase{"Forward100At501", kA, 501, {401}, 601, 0},
        MoveCase{"Forward200At399", kA, 399, {402}, 599, 0},
        MoveCase{"AheadAtLast", kA, 601, {kIdDrawAhead, kIdDrawAhead}, 601, 0},
        MoveCase{"AheadOne", kA, 0, {kIdDrawAhead}, 1, 0},
        MoveCase{"FirstEntered", kA, 400, {kIdFirstEntered}, 0, 0},
        MoveCase{"LastEntered", kA, 3, {kIdLastEntered}, 601, 0},
        MoveCase{"UnknownCommand", kA, 42, {1020, 300, 405}, 42, 0},
        // Entry selection: RingCursor clamped into 1..209, SelectedDraw tied to it.
        MoveCase{"AheadToNextDraw", kE, 208, {kIdDrawAhead}, 602, 209},
        MoveCase{"AheadPastNextDraw", kE, 208, {kIdDrawAhead, kIdDrawAhead}, 602, 209},
        MoveCase{"EightAheadFrom201", kE, 201, {kIdEightAhead}, 602, 209},
        MoveCase{"EightAheadFrom194", kE, 194, {kIdEightAhead}, 595, 202},
        MoveCase{"EightAheadFrom202", kE, 202, {kIdEightAhead}, 602, 209},
        MoveCase{"EightBackFrom8", kE, 8, {kIdEightBack}, 394, 1},
        MoveCase{"EightBackFrom5", kE, 5, {kIdEightBack}, 394, 1},
        MoveCase{"EightBackFrom9", kE, 9, {kIdEightBack}, 394, 1},
        MoveCase{"EightBackFrom10", kE, 10, {kIdEightBack}, 395, 2},
        MoveCase{"BackAtOldest", kE, 1, {kIdDrawBack}, 394, 1},
        MoveCase{"BackFromNextDraw", kE, 209, {kIdDrawBack}, 601, 208},
        MoveCase{"LastEnteredFromNextDraw", kE, 209, {kIdLastEntered}, 601, 208},
        MoveCase{"LastEnteredFromOldest", kE, 1, {kIdLastEntered}, 601, 208},
        MoveCase{"NoFirstOrMenuMoves", kE, 100, {kIdFirstEntered, 301, 304, 401, 404}, 493, 100}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
