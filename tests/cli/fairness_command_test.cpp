// Tests of lottery-history fairness: the CSV's exact header and final line, a report repeated
// by its seed, the text holding what stats prints for the same draws, the range options, each
// bad use of its own options, and output that fails in the middle of a long text.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/history_command.h"

namespace lk {
namespace {

class FairnessCommand : public ::testing::Test {
 protected:
  FairnessCommand() {
    io_.in = &in_;
    io_.out = &out_;
    io_.err = &err_;
    io_.data_dir = dir_.filePath("data");  // none there: the built-in history
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "lottery-history");
    out_.str("");
    err_.str("");
    return RunHistoryCommand(args, io_);
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  QTemporaryDir dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  CommandIo io_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(FairnessCommand, CsvHasOneLineATestUnderTheHeaderAndTheOverallLineLast) {
  ASSERT_EQ(Run({"fairness", "--csv", "--sims", "199", "--seed", "4"}), 0) << Err();
  const std::vector<std::string> lines = Lines(Out());
  ASSERT_EQ(lines.size(), 7u) << Out();
  EXPECT_EQ(lines[0], "test,statistic,df,p,method,verdict");
  const std::vector<std::string> starts = {"numbers,", "each-number,", "pairs,", "skips,",
                                           "repeats,"};
  const std::vector<std::string> methods = {"chi-square", "binomial-holm", "simulation",
                                            "simulation", "simulation"};
  for (std::size_t t = 0; t < starts.size(); ++t) {
    const std::string& line = lines[t + 1];
    EXPECT_TRUE(line.starts_with(starts[t])) << line;
    EXPECT_TRUE(line.ends_with("," + methods[t] + ",fair") ||
                line.ends_with("," + methods[t] + ",differs"))
        << line;
  }
  EXPECT_TRUE(lines[6].starts_with("overall,,,")) << lines[6];
  EXPECT_TRUE(lines[6].ends_with(",holm,fair") || lines[6].ends_with(",holm,differs"));
}

TEST_F(FairnessCommand, TheSameSeedGivesTheSameReport) {
  ASSERT_EQ(Run({"fairness", "--sims", "199", "--seed", "12"}), 0) << Err();
  const std::string first = Out();
  ASSERT_EQ(Run({"fairness", "--sims", "199", "--seed", "12"}), 0) << Err();
  EXPECT_EQ(Out(), first);
  EXPECT_NE(first.find("199 fair histories of 602 draws, seed 12"), std::string::npos) << first;
  ASSERT_EQ(Run({"fairness", "--sims", "199", "--seed", "13"}), 0) << Err();
  EXPECT_NE(Out(), first);
}

TEST_F(FairnessCommand, TextOpensWithTheVerdictAndHoldsWhatStatsPrints) {
  ASSERT_EQ(Run({"stats", "--last", "100"}), 0) << Err();
  const std::string stats = Out();
  ASSERT_EQ(Run({"fairness", "--last", "100", "--sims", "99"}), 0) << Err();
  const std::vector<std::string> lines = Lines(Out());
  ASSERT_GT(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("Fairness report: the built-in history, 100 draws, "))
      << lines[0];
  EXPECT_TRUE(lines[2] == "Nothing here tells these draws from fair draws." ||
              lines[2].starts_with("These draws differ from fair draws in: "))
      << lines[2];
  EXPECT_NE(Out().find(stats), std::string::npos) << Out();
}

TEST_F(FairnessCommand, TakesTheDrawsFromOneDayToAnother) {
  ASSERT_EQ(Run({"fairness", "--from", "1991-05-28", "--to", "1991-06-04", "--sims", "9"}), 0)
      << Err();
  EXPECT_TRUE(
      Out().starts_with("Fairness report: the built-in history, 3 draws, Tuesday "
                        "1991-05-28 to Tuesday 1991-06-04\n"))
      << Out();
  EXPECT_NE(Out().find("With fewer than 39 draws the tests can find little."), std::string::npos);
}

// Standard output that takes `room` bytes, then fails as a full disk does.
class FullAfter : public std::streambuf {
 public:
  explicit FullAfter(std::streamsize room) : room_(room) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (room_ == 0) {
      errno = ENOSPC;
      return traits_type::eof();
    }
    --room_;
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::streamsize taken = std::min(n, room_);
    room_ -= taken;
    if (taken < n) errno = ENOSPC;
    (void)s;
    return taken;
  }

 private:
  std::streamsize room_;
};

class FullOutput : public FairnessCommand,
                   public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FullOutput, FailsWithTheSystemsReasonWhateverTheTextsLength) {
  FullAfter full(100);
  std::ostream out(&full);
  io_.out = &out;
  EXPECT_EQ(Run(GetParam()), kExitBadData);
  EXPECT_NE(Err().find("could not write to standard output: " + std::string(std::strerror(ENOSPC))),
            std::string::npos)
      << Err();
}

INSTANTIATE_TEST_SUITE_P(Cli, FullOutput,
                         ::testing::Values(std::vector<std::string>{"--help"},
                                           std::vector<std::string>{"fairness", "--help"},
                                           std::vector<std::string>{"fairness", "--sims", "9"},
                                           std::vector<std::string>{"fairness", "--csv", "--sims",
                                                                    "9"},
                                           std::vector<std::string>{"stats"}));

struct BadUse {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

class FairnessUsage : public FairnessCommand, public ::testing::WithParamInterface<BadUse> {};

TEST_P(FairnessUsage, ExitsWithTwoAndSaysWhy) {
  EXPECT_EQ(Run(GetParam().args), kExitUsage);
  EXPECT_NE(Err().find(GetParam().message), std::string::npos) << Err();
  EXPECT_NE(Err().find("lottery-history fairness --help"), std::string::npos) << Err();
  EXPECT_EQ(Out(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, FairnessUsage,
    ::testing::Values(
        BadUse{
            "NoSims", {"fairness", "--sims", "0"}, "--sims 0: expected a number of 1..1,000,000"},
        BadUse{"TooManySims", {"fairness", "--sims", "1000001"}, "--sims 1000001: expected"},
        BadUse{"SimsNotANumber", {"fairness", "--sims", "many"}, "--sims many: expected"},
        BadUse{"NegativeSeed", {"fairness", "--seed", "-1"}, "--seed -1: expected a whole number"},
        BadUse{"SeedNotANumber", {"fairness", "--seed", "x1"}, "--seed x1: expected"},
        BadUse{"LastWithDates", {"fairness", "--last", "9", "--to", "1991-06-04"}, "--last"},
        BadUse{"AnArgument", {"fairness", "draws.csv"}, "draws.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
