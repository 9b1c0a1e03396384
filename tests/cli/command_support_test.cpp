// Tests of the range options the commands share: what --last, --from and --to select on a
// calendar history and on one with two draws a day, and each bad use with its status.
#include "cli/command_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

namespace lk::cli {
namespace {

// --- whole numbers: the one reading of every count, number and seed ---------------------------

struct WholeCase {
  const char* name;
  const char* text;
  std::uint64_t min, max;
  std::optional<std::uint64_t> read;  // none: refused
};

class Whole : public ::testing::TestWithParam<WholeCase> {};

TEST_P(Whole, ReadsDigitsAloneWithinTheBounds) {
  const WholeCase& c = GetParam();
  EXPECT_EQ(WholeNumber(QString::fromUtf8(c.text), c.min, c.max), c.read) << c.text;
}

constexpr std::uint64_t kTop = ~std::uint64_t{0};

INSTANTIATE_TEST_SUITE_P(
    Cli, Whole,
    ::testing::Values(WholeCase{"Zero", "0", 0, 9, 0}, WholeCase{"Some", "1000", 1, kTop, 1000},
                      WholeCase{"LeadingZeros", "007", 0, 9, 7},
                      WholeCase{"TheTop", "18446744073709551615", 0, kTop, kTop},
                      WholeCase{"PastTheTop", "18446744073709551616", 0, kTop, std::nullopt},
                      WholeCase{"FarPastTheTop", "99999999999999999999999", 0, kTop, std::nullopt},
                      WholeCase{"Empty", "", 0, kTop, std::nullopt},
                      WholeCase{"Plus", "+5", 0, kTop, std::nullopt},
                      WholeCase{"Minus", "-1", 0, kTop, std::nullopt},
                      WholeCase{"Spaces", " 5", 0, kTop, std::nullopt},
                      WholeCase{"Hex", "0x10", 0, kTop, std::nullopt},
                      WholeCase{"Fraction", "2.5", 0, kTop, std::nullopt},
                      WholeCase{"OtherDigits", "\u0663", 0, kTop, std::nullopt},
                      WholeCase{"BelowTheLeast", "0", 1, 9, std::nullopt},
                      WholeCase{"AboveTheMost", "10", 1, 9, std::nullopt},
                      WholeCase{"TheMost", "9", 1, 9, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Each command's seed and counts are read alike: what one refuses, every one refuses, with the
// option and its value named.
struct SameReading {
  std::vector<std::string> args;
  std::string message;
};

class EveryCommandReadsNumbersAlike : public ::testing::TestWithParam<SameReading> {};

TEST_P(EveryCommandReadsNumbersAlike, RefusesWhatIsNoWholeNumber) {
  std::vector<std::string> full = {"lottery-history"};
  full.insert(full.end(), GetParam().args.begin(), GetParam().args.end());
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(RunHistoryCommand(full, CommandIo{&in, &out, &err, {}}), kExitUsage) << err.str();
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, EveryCommandReadsNumbersAlike,
    ::testing::Values(
        SameReading{{"fairness", "--seed", "+5"}, "--seed +5: expected a whole number 0 to "},
        SameReading{{"backtest", "hot-6", "--seed", "+5"},
                    "--seed +5: expected a whole number 0 to "},
        SameReading{{"wheel", "1-12", "-p", "3if4", "--seed", "+5"},
                    "--seed +5: expected a whole number 0 to "},
        SameReading{{"wheel", "1-12", "-p", "3if4", "--seed", "18446744073709551616"},
                    "--seed 18446744073709551616: expected a whole number"},
        SameReading{{"stats", "--last", "+5"}, "--last +5: expected a number of draws"},
        SameReading{{"fairness", "--last", " 5"}, "--last  5: expected a number of draws"},
        SameReading{{"stats", "--last", "99999999999999999999"},
                    "--last 99999999999999999999: expected a number of draws"},
        SameReading{{"fairness", "--sims", "+9"}, "--sims +9: expected a number of 1.."},
        SameReading{{"backtest", "hot-6", "--runs", "1e3"}, "--runs 1e3: expected 1,000 to"},
        SameReading{{"render", "main", "-o", "-", "--scale", "+2"}, "--scale +2: expected 1..8"},
        SameReading{{"render", "main", "-o", "-", "--number", "0x7"},
                    "--number 0x7: expected 1..39"}));

}  // namespace
}  // namespace lk::cli
