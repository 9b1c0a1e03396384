#include "ui/cursor_commands.h"

#include <array>

namespace lk {

namespace {

using M = CursorMove;
constexpr CommandKind kChild = CommandKind::kChild;
constexpr CommandKind kCommand = CommandKind::kCommand;

constexpr std::array<CursorCommand, 14> kCursorCommands = {{
    {kChild, kIdDrawBack, {M::kOneBack}},
    {kChild, kIdDrawAhead, {M::kOneAhead}},
    {kChild, kIdEightBack, {M::kEightBack}},
    {kChild, kIdEightAhead, {M::kEightAhead}},
    {kChild, kIdFirstEntered, {M::kFirst}},
    {kChild, kIdLastEntered, {M::kLast}},
    {kCommand, kCmdGoBackFirst, {M::kBack, 100}},
    {kCommand, kCmdGoBackFirst + 1, {M::kBack, 200}},
    {kCommand, kCmdGoBackFirst + 2, {M::kBack, 500}},
    {kCommand, kCmdGoBackLast, {M::kBack, 1000}},
    {kCommand, kCmdGoForwardFirst, {M::kAhead, 100}},
    {kCommand, kCmdGoForwardFirst + 1, {M::kAhead, 200}},
    {kCommand, kCmdGoForwardFirst + 2, {M::kAhead, 500}},
    {kCommand, kCmdGoForwardLast, {M::kAhead, 1000}},
}};

}  // namespace

int StepLength(const CursorStep& step) {
  switch (step.move) {
    case M::kOneBack:
    case M::kOneAhead:
      return 1;
    case M::kEightBack:
    case M::kEightAhead:
      return 8;
    case M::kBack:
    case M::kAhead:
      return step.draws;
    case M::kFirst:
    case M::kLast:
      break;
  }
  return 0;
}

std::span<const CursorCommand> CursorCommands() { return kCursorCommands; }

const CursorCommand* FindCursorCommand(int id) {
  for (const CursorCommand& c : kCursorCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void MoveCursorByCommand(DateCursor& cursor, CursorKind kind, int id) {
  if (const CursorCommand* c = FindCursorCommand(id)) MoveDateCursor(cursor, kind, c->step);
}

}  // namespace lk
