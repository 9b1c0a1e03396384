// Tests of the range options the commands share: what --last, --from and --to select on a
// calendar history and on one with two draws a day, and each bad use with its status.
#include "cli/command_support.h"

#include <gtest/gtest.h>

#include <sstream>

#include "own_dates.h"

namespace lk::cli {
namespace {

struct RangeCase {
  const char* name;
  std::vector<const char*> options;
  int first, end;  // the range, when it is accepted
  int exit;        // kExitOk, or the status of the refusal
};

class Range : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Range, SelectsOrRefuses) {
  const RangeCase& c = GetParam();
  // The built-in calendar: draw 0 on Friday 1991-05-24, draw 1 on Tuesday 1991-05-28 ...
  // draw 601 on Tuesday 1997-02-25; and a game of two draws a day from 2020-06-01.
  const bool twice = std::string(c.name).starts_with("Twice");
  const DrawStore store = twice ? testing_dates::OwnDatedStore(testing_dates::ScheduleDates(
                                      {2020, 6, 1}, 220, testing_dates::kDaily, 2))
                                : DrawStore::Builtin();
  QStringList args{"lottery-history tickets"};
  for (const char* o : c.options) args << QString::fromUtf8(o);
  QCommandLineParser parser;
  parser.addOptions(RangeOptions());
  ASSERT_TRUE(parser.parse(args));
  std::ostringstream out, err;
  const CommandIo command_io{nullptr, &out, &err, {}};
  const Io io{command_io};
  const Step<DrawRange> range = RangeOf(io, parser, store, "h.dat", "tickets");
  if (c.exit == kExitOk) {
    ASSERT_TRUE(range) << err.str();
    EXPECT_EQ(range.value->first, c.first);
    EXPECT_EQ(range.value->end, c.end);
  } else {
    EXPECT_FALSE(range);
    EXPECT_EQ(range.exit, c.exit);
    EXPECT_NE(err.str().find("lottery-history: "), std::string::npos) << err.str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Range,
    ::testing::Values(
        RangeCase{"Whole", {}, 0, 602, kExitOk},
        RangeCase{"LastTen", {"--last", "10"}, 592, 602, kExitOk},
        RangeCase{"LastAll", {"--last", "602"}, 0, 602, kExitOk},
        RangeCase{"FromTo", {"--from", "1991-05-28", "--to", "1991-06-04"}, 1, 4, kExitOk},
        RangeCase{"FromAlone", {"--from", "1997-02-21"}, 600, 602, kExitOk},
        RangeCase{"ToAlone", {"--to", "1991-05-24"}, 0, 1, kExitOk},
        RangeCase{"TwiceADayTakesWholeDays",
                  {"--from", "2020-06-02", "--to", "2020-06-03"},
                  2,
                  6,
                  kExitOk},
        RangeCase{"LastAboveTheHistory", {"--last", "603"}, 0, 0, kExitUsage},
        RangeCase{"LastZero", {"--last", "0"}, 0, 0, kExitUsage},
        RangeCase{"LastNotANumber", {"--last", "ten"}, 0, 0, kExitUsage},
        RangeCase{"LastWithFrom", {"--last", "5", "--from", "1991-05-24"}, 0, 0, kExitUsage},
        RangeCase{"MalformedDate", {"--from", "24.05.1991x"}, 0, 0, kExitUsage},
        RangeCase{"DayWithoutADraw", {"--from", "1991-05-25"}, 0, 0, kExitBadData},
        RangeCase{"BeforeTheFirstDraw", {"--to", "1990-01-02"}, 0, 0, kExitBadData},
        RangeCase{"FromAfterTo", {"--from", "1991-06-04", "--to", "1991-05-28"}, 0, 0, kExitUsage}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk::cli
