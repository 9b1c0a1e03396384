// The selection windows' cursor buttons and menu items: each one's move, and the moves by any
// number of draws the core cursor takes.
#include "ui/cursor_commands.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

struct IdCase {
  int id;
  CursorMove move;
  int length;
};

TEST(CursorCommands, EachButtonAndMenuItemMakesItsMove) {
  const IdCase cases[] = {
      {1021, CursorMove::kOneBack, 1},   {1022, CursorMove::kOneAhead, 1},
      {1023, CursorMove::kEightBack, 8}, {1024, CursorMove::kEightAhead, 8},
      {1025, CursorMove::kFirst, 0},     {1026, CursorMove::kLast, 0},
      {301, CursorMove::kBack, 100},     {302, CursorMove::kBack, 200},
      {303, CursorMove::kBack, 500},     {304, CursorMove::kBack, 1000},
      {401, CursorMove::kAhead, 100},    {402, CursorMove::kAhead, 200},
      {403, CursorMove::kAhead, 500},    {404, CursorMove::kAhead, 1000},
  };
  for (const IdCase& c : cases) {
    const CursorCommand* command = FindCursorCommand(c.id);
    ASSERT_NE(command, nullptr) << c.id;
    EXPECT_EQ(command->step.move, c.move) << c.id;
    EXPECT_EQ(StepLength(command->step), c.length) << c.id;
    EXPECT_EQ(command->kind, c.id > 1000 ? CommandKind::kChild : CommandKind::kCommand) << c.id;
  }
  EXPECT_EQ(CursorCommands().size(), std::size(cases));
  for (const int id : {1020, 1027, 300, 305, 400, 405}) EXPECT_EQ(FindCursorCommand(id), nullptr);
}

struct StepCase {
  CursorKind kind;
  CursorStep step;
  int start;     // SelectedDraw (archive) or RingCursor (entry)
  int expected;  // the same afterwards
};

// Moves by a number of draws no menu item offers, clamped at both ends; the entry cursor has
// no such moves.
TEST(DateCursorSteps, AnyNumberOfDrawsClampedAtBothEnds) {
  constexpr int kTotal = 602;
  const StepCase cases[] = {
      {CursorKind::kArchive, {CursorMove::kBack, 37}, 100, 63},
      {CursorKind::kArchive, {CursorMove::kBack, 37}, 36, 0},
      {CursorKind::kArchive, {CursorMove::kAhead, 37}, 100, 137},
      {CursorKind::kArchive, {CursorMove::kAhead, 37}, 590, kTotal - 1},
      {CursorKind::kEntry, {CursorMove::kBack, 37}, 100, 100},
      {CursorKind::kEntry, {CursorMove::kAhead, 37}, 100, 100},
      {CursorKind::kEntry, {CursorMove::kFirst}, 100, 100},
  };
  for (const StepCase& c : cases) {
    DateCursor cursor =
        c.kind == CursorKind::kArchive ? OpenChartCursor(kTotal) : OpenEntryCursor(kTotal);
    int& position = c.kind == CursorKind::kArchive ? cursor.SelectedDraw : cursor.RingCursor;
    position = c.start;
    MoveDateCursor(cursor, c.kind, c.step);
    EXPECT_EQ(position, c.expected) << c.start << " by " << c.step.draws;
  }
}

}  // namespace
}  // namespace lk
