// Tests of the lottery-history command on real files: round trips byte for byte, append after
// a wrapped ring, the refusals that write nothing, the analyzer's lock, dry runs, backups,
// stats on hand-counted histories, usage errors and help texts.
#include "cli/history_command.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/draws_csv.h"
#include "own_dates.h"
#include "qt/instance_lock.h"
#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::Bytes;
using testing_blocks::MakeBlock;
using testing_blocks::SyntheticDraw;

Bytes BuiltinBytes() {
  const auto block = BuiltinDrawBlock();
  return Bytes(block.begin(), block.end());
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One line of a CSV: the draw's date and its numbers.
std::string CsvLine(int index, const DrawRecord& d) {
  std::string s = IsoDrawDate(index);
  for (std::uint8_t n : d.numbers) s += "," + std::to_string(n);
  return s + "\n";
}

class HistoryCommand : public ::testing::Test {
 protected:
  HistoryCommand() {
    io_.in = &in_;
    io_.out = &out_;
    io_.err = &err_;
    io_.data_dir = Path("data");
    io_.lock_path = Path("LotteryAnalyzer.lock");
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  std::string P(const QString& name) const { return Path(name).toStdString(); }

  // Runs the command with `args` after the program name; standard input is `input`.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "lottery-history");
    in_.clear();
    in_.str(input);
    out_.str("");
    err_.str("");
    return RunHistoryCommand(args, io_);
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  void Write(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  void WriteBlock(const QString& name, const Bytes& b) {
    Write(name,
          QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())));
  }
  std::optional<QByteArray> Read(const QString& name) const {
    QFile f(Path(name));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
  }
  std::optional<Bytes> ReadBlock(const QString& name) const {
    auto bytes = Read(name);
    if (!bytes) return std::nullopt;
    return Bytes(bytes->begin(), bytes->end());
  }
  // The backups beside `name`.
  QStringList Backups(const QString& name) const {
    return QDir(dir_.path()).entryList({name + ".bak-*"}, QDir::Files, QDir::Name);
  }

  QTemporaryDir dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  CommandIo io_;
};

// --- round trips -------------------------------------------------------------------------------

struct BlockCase {
  const char* name;
  Bytes block;
};

class RoundTrip : public HistoryCommand, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(RoundTrip, ExportThenImportGivesBackTheFileByteForByte) {
  WriteBlock("history.dat", GetParam().block);
  ASSERT_EQ(Run({"export", "--file", P("history.dat"), "-o", P("draws.csv")}), kExitOk) << Err();
  ASSERT_EQ(Run({"import", P("draws.csv"), "--file", P("copy.dat")}), kExitOk) << Err();
  EXPECT_TRUE(ReadBlock("copy.dat") == GetParam().block);
  // The same through standard output and standard input.
  ASSERT_EQ(Run({"export", "--file", P("history.dat")}), kExitOk);
  const std::string csv = Out();
  ASSERT_EQ(Run({"import", "-", "--file", P("piped.dat")}, csv), kExitOk) << Err();
  EXPECT_TRUE(ReadBlock("piped.dat") == GetParam().block);
}

INSTANTIATE_TEST_SUITE_P(Cli, RoundTrip,
                         ::testing::Values(BlockCase{"Builtin", BuiltinBytes()},
                                           BlockCase{"WrappedRing", MakeBlock(5, 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryCommand, AppendAfterAWrappedRingLaysTheDrawsOutAsTheAnalyzerWould) {
  // 415 draws, RingPosition 207: three more cross the ring's end to slot 2 of pass 2.
  WriteBlock("history.dat", MakeBlock(207, 1));
  std::string csv;
  for (int i = 415; i < 418; ++i) csv += CsvLine(i, SyntheticDraw(i));
  Write("more.csv", QByteArray::fromStdString(csv));
  ASSERT_EQ(Run({"append", P("more.csv"), "--file", P("history.dat")}), kExitOk) << Err();
  EXPECT_TRUE(ReadBlock("history.dat") == MakeBlock(2, 2));
  const QStringList backups = Backups("history.dat");
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(ReadBlock(backups.front()) == MakeBlock(207, 1));
}

TEST_F(HistoryCommand, WithNoFileItWorksOnTheAnalyzersOwnAndAppendsToTheBuiltinHistory) {
  const QString own = QStringLiteral("data/draws.dat");
  ASSERT_EQ(Run({"export"}), kExitOk);
  EXPECT_TRUE(Contains(Err(), "using the built-in history"));
  EXPECT_EQ(Out(), WriteDrawsCsv(DrawStore::Builtin()));
  Write("next.csv", "1997-02-28,1,2,3,4,5\n");
  ASSERT_EQ(Run({"append", P("next.csv")}), kExitOk) << Err();
  const auto written = ReadBlock(own);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->size(), static_cast<std::size_t>(kArchiveOffset + kRecordSize * 603));
  ASSERT_EQ(Run({"check"}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "draws: 603\n"));
  EXPECT_TRUE(Contains(Out(), "last draw: Friday 1997-02-28\n"));
}

// --- refusals: status 1 and nothing written ----------------------------------------------------

struct RefusalCase {
  const char* name;
  std::string command;  // import or append
  Bytes history;        // the file there before
  std::string csv;
  std::string message;  // a part of what standard error says
};

class Refusal : public HistoryCommand, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, WritesNothing) {
  const RefusalCase& c = GetParam();
  WriteBlock("history.dat", c.history);
  Write("draws.csv", QByteArray::fromStdString(c.csv));
  EXPECT_EQ(Run({c.command, P("draws.csv"), "--file", P("history.dat")}), kExitBadData);
  EXPECT_TRUE(Contains(Err(), c.message)) << Err();
  EXPECT_TRUE(ReadBlock("history.dat") == c.history);
  EXPECT_TRUE(Backups("history.dat").isEmpty());
  EXPECT_EQ(Out(), "");
}

std::string Dated(int from, int count) {
  std::string s = "date,n1,n2,n3,n4,n5\n";
  for (int i = from; i < from + count; ++i) s += CsvLine(i, SyntheticDraw(i));
  return s;
}

std::string WithLine(std::string csv, int line, const std::string& text) {
  std::size_t pos = 0;
  for (int i = 1; i < line; ++i) pos = csv.find('\n', pos) + 1;
  const std::size_t end = csv.find('\n', pos);
  return csv.replace(pos, end - pos, text);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Refusal,
    ::testing::Values(
        RefusalCase{"TooShort", "import", BuiltinBytes(), Dated(0, 207),
                    "draws.csv: 207 draws, fewer than the 208 a history needs"},
        RefusalCase{"TooLong", "import", BuiltinBytes(), Dated(0, kMaxTotalDraws + 1),
                    "draws.csv: more than 53,248 draws, the store's capacity"},
        RefusalCase{"AppendPastCapacity", "append", MakeBlock(200, 255), Dated(53240, 9),
                    "draws.csv: more than 8 draws, which after the 53,240 stored would pass the "
                    "store's capacity of 53,248"},
        RefusalCase{
            "DateOffTheCalendar", "import", BuiltinBytes(),
            WithLine(Dated(0, 300), 232, "1993-08-07,1,2,3,4,5"),
            "draws.csv:232: dated 1993-08-07, but draw index 230 falls on Friday 1993-08-06"},
        RefusalCase{"AppendedDateOfTheLastStoredDraw", "append", BuiltinBytes(),
                    "1997-02-25,1,2,3,4,5\n",
                    "draws.csv:1: dated 1997-02-25, but draw index 602 falls on Friday 1997-02-28"},
        RefusalCase{"OneBadNumber", "import", BuiltinBytes(),
                    WithLine(Dated(0, 300), 18, "1991-07-16,1,2,3,4,40"),
                    "draws.csv:18: 40 is outside 1..39"},
        RefusalCase{"AppendToADamagedFile", "append", Bytes(100, 7), "1997-02-28,1,2,3,4,5\n",
                    "only a valid history can be appended to"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryCommand, ListsTwentyFaultsThenHowManyMore) {
  std::string csv;
  for (int i = 0; i < 250; ++i) csv += "1,2,3,4,40\n";
  Write("draws.csv", QByteArray::fromStdString(csv));
  EXPECT_EQ(Run({"import", P("draws.csv"), "--file", P("h.dat")}), kExitBadData);
  EXPECT_TRUE(Contains(Err(), "draws.csv:20: 40 is outside 1..39\n"));
  EXPECT_FALSE(Contains(Err(), "draws.csv:21:"));
  EXPECT_TRUE(Contains(Err(), "draws.csv: 230 more faults not listed\n"));
  EXPECT_FALSE(QFileInfo::exists(Path("h.dat")));
}

TEST_F(HistoryCommand, RefusesWhileTheAnalyzerHoldsItsLock) {
  WriteBlock("history.dat", BuiltinBytes());
  Write("draws.csv", QByteArray::fromStdString(Dated(0, 300)));
  {
    InstanceLock analyzer(io_.lock_path);
    ASSERT_EQ(analyzer.Acquire(), InstanceLock::Outcome::kHeld);
    for (const char* command : {"import", "append"}) {
      EXPECT_EQ(Run({command, P("draws.csv"), "--file", P("history.dat")}), kExitBadData);
      EXPECT_EQ(Err(),
                "lottery-history: The Lottery Analyzer is running: close it first, or it would "
                "write over the imported history at its next save\n");
    }
    EXPECT_TRUE(ReadBlock("history.dat") == BuiltinBytes());
    EXPECT_TRUE(Backups("history.dat").isEmpty());
  }
  // Once the analyzer is gone the same import goes through, and leaves the lock free again.
  EXPECT_EQ(Run({"import", P("draws.csv"), "--file", P("history.dat")}), kExitOk) << Err();
  InstanceLock analyzer(io_.lock_path);
  EXPECT_EQ(analyzer.Acquire(), InstanceLock::Outcome::kHeld);
}

TEST_F(HistoryCommand, DryRunReportsAndWritesNothing) {
  WriteBlock("history.dat", BuiltinBytes());
  Write("draws.csv", QByteArray::fromStdString(Dated(0, 300)));
  ASSERT_EQ(Run({"import", P("draws.csv"), "--file", P("history.dat"), "--dry-run"}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "would import 300 draws, Friday 1991-05-24 to")) << Out();
  EXPECT_TRUE(Contains(Out(), "nothing written"));
  ASSERT_EQ(Run({"import", P("draws.csv"), "--file", P("new.dat"), "-n"}), kExitOk);
  EXPECT_TRUE(ReadBlock("history.dat") == BuiltinBytes());
  EXPECT_FALSE(QFileInfo::exists(Path("new.dat")));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);  // history.dat, draws.csv
}

TEST_F(HistoryCommand, KeepsTheReplacedFileAndNeverWritesOverAnEarlierBackup) {
  WriteBlock("history.dat", BuiltinBytes());
  Write("draws.csv", QByteArray::fromStdString(Dated(0, 300)));
  // Backups already there under the names this second and the next would give.
  const QDateTime now = QDateTime::currentDateTime();
  for (const QDateTime& t : {now, now.addSecs(1)}) {
    Write("history.dat.bak-" + t.toString("yyyyMMdd-HHmmss"), "earlier");
  }
  ASSERT_EQ(Run({"import", P("draws.csv"), "--file", P("history.dat")}), kExitOk) << Err();
  const QStringList backups = Backups("history.dat");
  ASSERT_EQ(backups.size(), 3) << backups.join(' ').toStdString();
  int kept = 0;
  for (const QString& name : backups) {
    const auto bytes = Read(name);
    if (bytes == QByteArray("earlier")) continue;
    ++kept;
    EXPECT_TRUE(ReadBlock(name) == BuiltinBytes());
    EXPECT_TRUE(Contains(Out(), "kept as " + P(name))) << Out();
  }
  EXPECT_EQ(kept, 1);
  const auto imported = ReadBlock("history.dat");
  ASSERT_TRUE(imported.has_value());
  EXPECT_EQ(imported->size(), static_cast<std::size_t>(kArchiveOffset + kRecordSize * 300));
}

// --- check and stats ---------------------------------------------------------------------------

TEST_F(HistoryCommand, CheckDescribesAValidFileAndNamesTheFaultOfADamagedOne) {
  WriteBlock("wrapped.dat", MakeBlock(5, 3));
  ASSERT_EQ(Run({"check", "--file", P("wrapped.dat")}), kExitOk);
  EXPECT_EQ(Out(), "file: " + P("wrapped.dat") +
                       "\ndraws: 629\ndates: the Tuesday/Friday draw calendar\nfirst draw: Friday "
                       "1991-05-24\nlast draw: " +
                       WeekdayIsoDrawDate(628) +
                       "\ndraw days of the last four weeks: Tuesday and Friday\nRingPosition: "
                       "5\nRingPasses: 3\nvalid\n");
  Bytes damaged = BuiltinBytes();
  damaged[0] = 0;
  WriteBlock("damaged.dat", damaged);
  EXPECT_EQ(Run({"check", "--file", P("damaged.dat")}), kExitBadData);
  EXPECT_EQ(Err(), "lottery-history: " + P("damaged.dat") + ": RingPosition 0 is outside 1..208\n");
  EXPECT_EQ(Run({"check", "--file", P("missing.dat")}), kExitBadData);
  EXPECT_TRUE(Contains(Err(), "no such file"));
}

// 234 draws that go round the numbers: each drawn exactly 30 times.
std::string RoundCsv(int n, int moved_ones) {
  std::string csv;
  for (int k = 0; k < n; ++k) {
    std::vector<int> numbers;
    numbers.reserve(5);
    for (int j = 0; j < 5; ++j) numbers.push_back((k + j) % 39 + 1);
    // The first `moved_ones` draws holding 1 hold 20 instead (none of them holds 20).
    for (int& v : numbers) {
      if (v == 1 && moved_ones > 0) {
        v = 20;
        --moved_ones;
      }
    }
    for (std::size_t j = 0; j < numbers.size(); ++j) {
      csv += (j ? "," : "") + std::to_string(numbers[j]);
    }
    csv += "\n";
  }
  return csv;
}

TEST_F(HistoryCommand, StatsOfEvenCountsIsZeroAndConsistent) {
  Write("round.csv", QByteArray::fromStdString(RoundCsv(234, 0)));
  ASSERT_EQ(Run({"import", P("round.csv"), "--file", P("round.dat")}), kExitOk) << Err();
  ASSERT_EQ(Run({"stats", "--file", P("round.dat")}), kExitOk) << Err();
  EXPECT_TRUE(Contains(Out(), "     1     30     30.00       +0.00\n")) << Out();
  EXPECT_TRUE(Contains(Out(), "chi-square 0.00 ")) << Out();
  EXPECT_TRUE(Contains(Out(), "p-value 1.000\n"));
  EXPECT_TRUE(Contains(Out(), "consistent with a fair draw at the 5 % level"));
  EXPECT_FALSE(Contains(Out(), "not consistent"));
}

TEST_F(HistoryCommand, StatsOfARiggedHistoryIsNotConsistent) {
  // 234 draws, expected 30: 1 never drawn, 20 drawn 60 times. Plain 2 x 30^2 / 30 = 60,
  // corrected 60 x 38/34 = 67.06, beyond the 5 % critical value 53.384.
  Write("rigged.csv", QByteArray::fromStdString(RoundCsv(234, 30)));
  ASSERT_EQ(Run({"import", P("rigged.csv"), "--file", P("rigged.dat")}), kExitOk) << Err();
  ASSERT_EQ(Run({"stats", "--file", P("rigged.dat")}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "     1      0     30.00      -30.00\n")) << Out();
  EXPECT_TRUE(Contains(Out(), "    20     60     30.00      +30.00\n"));
  EXPECT_TRUE(Contains(Out(), "chi-square 67.06 (Pearson's 60.00 x 38/34"));
  EXPECT_TRUE(Contains(Out(), "not consistent with a fair draw at the 5 % level"));
  ASSERT_EQ(Run({"stats", "--file", P("rigged.dat"), "--csv"}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "number,count,expected,difference\n1,0,30.0000,-30.0000\n"));
  const std::string table = Out();
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 40);
}

TEST_F(HistoryCommand, StatsOverTooFewDrawsSaysTheTestIsUnreliable) {
  ASSERT_EQ(Run({"stats", "--last", "38"}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "the built-in history: 38 draws, " + WeekdayIsoDrawDate(564) + " to"))
      << Out();
  EXPECT_TRUE(Contains(Out(), "the test is unreliable"));
  ASSERT_EQ(Run({"stats", "--last", "39"}), kExitOk);
  EXPECT_FALSE(Contains(Out(), "unreliable"));
}

// --- usage ------------------------------------------------------------------------------------

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

class UsageError : public HistoryCommand, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageError, ExitsWithTwoAndSaysWhy) {
  EXPECT_EQ(Run(GetParam().args), kExitUsage);
  EXPECT_TRUE(Contains(Err(), GetParam().message)) << Err();
  EXPECT_TRUE(Contains(Err(), "--help"));
  EXPECT_EQ(Out(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageError,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "missing COMMAND"},
        UsageCase{"UnknownCommand", {"frobnicate"}, "unknown command 'frobnicate'"},
        UsageCase{"UnknownOption", {"export", "--frob"}, "Unknown option 'frob'"},
        UsageCase{"ImportWithoutCsv", {"import"}, "missing CSV"},
        UsageCase{"ImportTwoCsvs", {"import", "a.csv", "b.csv"}, "one CSV only"},
        UsageCase{"LastZero", {"stats", "--last", "0"}, "--last 0: expected"},
        UsageCase{"LastBeyondTheHistory", {"stats", "--last", "603"}, "holds only 602 draws"},
        UsageCase{"RenderWithoutOutput", {"render", "main"}, "missing -o"},
        UsageCase{"RenderUnknownWindow", {"render", "lobby", "-o", "x.png"}, "unknown window"},
        UsageCase{"RenderDrawsNotAWindow",
                  {"render", "frequency", "--draws", "100", "-o", "x.png"},
                  "--draws 100 is not one of the draws windows 208, 104, 52, 26, 13"},
        UsageCase{"RenderDateNoDraw",
                  {"render", "chart-select", "--date", "1991-05-25", "-o", "x.png"},
                  "--date 1991-05-25 is no draw: the nearest are Friday 1991-05-24 and Tuesday "
                  "1991-05-28"},
        UsageCase{"RenderDateAfterTheLast",
                  {"render", "trend-graph", "--date", "1997-02-28", "-o", "x.png"},
                  "the last is Tuesday 1997-02-25"},
        UsageCase{"RenderSecondDrawOfADayOfOne",
                  {"render", "chart-select", "--date", "1991-05-24/2", "-o", "x.png"},
                  "--date 1991-05-24/2: 1991-05-24 holds 1 draw"},
        UsageCase{"RenderDrawOfADayNotANumber",
                  {"render", "chart-select", "--date", "1991-05-24/first", "-o", "x.png"},
                  "expected YYYY-MM-DD or YYYY-MM-DD/K"},
        UsageCase{"RenderEntryDateOutOfReach",
                  {"render", "entry", "--date", "1991-05-24", "-o", "x.png"},
                  "the entry window reaches"},
        UsageCase{"RenderDateOnAWindowWithoutOne",
                  {"render", "frequency", "--date", "1991-05-24", "-o", "x.png"},
                  "--date applies to the date windows only"},
        UsageCase{"RenderTicketRepeats",
                  {"render", "random", "--ticket", "1,2,3,4,4", "-o", "x.png"},
                  "distinct"},
        UsageCase{"RenderNumberOutOfRange",
                  {"render", "regression", "--number", "40", "-o", "x.png"},
                  "--number 40 is outside 1..39"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryCommand, HelpTextsReadLikeAUnixToolsAndGoToStandardOutput) {
  ASSERT_EQ(Run({"--help"}), kExitOk);
  EXPECT_EQ(Out().rfind("Usage: lottery-history COMMAND [OPTION]...\n", 0), 0u);
  EXPECT_TRUE(Contains(Out(), P("data/draws.dat")));
  EXPECT_TRUE(Contains(Out(), "Exit status:"));
  for (const char* command : {"export", "import", "append", "check", "stats", "render"}) {
    ASSERT_EQ(Run({command, "--help"}), kExitOk) << command;
    EXPECT_EQ(Out().rfind(std::string("Usage: lottery-history ") + command, 0), 0u) << Out();
    EXPECT_TRUE(Contains(Out(), "-h, --help")) << command;
    EXPECT_EQ(Err(), "") << command;
  }
  ASSERT_EQ(Run({"--version"}), kExitOk);
  EXPECT_TRUE(std::regex_match(Out(), std::regex("lottery-history [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << Out();
}

// --- histories that keep their own dates ------------------------------------------------------

// The CSV of `dates`, one synthetic draw each, as export writes it.
std::string DatedCsv(const std::vector<CivilDate>& dates, int first_draw = 0) {
  std::string csv = "date,n1,n2,n3,n4,n5\n";
  for (std::size_t i = 0; i < dates.size(); ++i) {
    csv += IsoText(dates[i]);
    for (std::uint8_t n : SyntheticDraw(first_draw + static_cast<int>(i)).numbers)
      csv += "," + std::to_string(n);
    csv += "\n";
  }
  return csv;
}

std::vector<CivilDate> DailyDates(CivilDate first, int count) {
  return testing_dates::ScheduleDates(first, count, testing_dates::kDaily);
}

TEST_F(HistoryCommand, ImportOwnDatesKeepsThemAndExportGivesTheSameFileBack) {
  const std::string csv = DatedCsv(DailyDates({2019, 11, 21}, 209));  // to 2020-06-16
  Write("daily.csv", QByteArray::fromStdString(csv));
  ASSERT_EQ(Run({"import", P("daily.csv"), "--file", P("h.dat")}), kExitBadData);
  EXPECT_TRUE(Contains(Err(), P("daily.csv") + ":2: dated 2019-11-21, but draw index 0 falls on "
                                               "Friday 1991-05-24"));
  EXPECT_TRUE(Contains(Err(), "--own-dates keeps the file's dates; --no-date-check ignores them"));
  EXPECT_FALSE(Read("h.dat"));

  ASSERT_EQ(Run({"import", P("daily.csv"), "--own-dates", "--file", P("h.dat")}), kExitOk) << Err();
  EXPECT_TRUE(Contains(Out(), "imported 209 draws, Thursday 2019-11-21 to Tuesday 2020-06-16"));
  ASSERT_EQ(Run({"export", "--file", P("h.dat")}), kExitOk);
  EXPECT_EQ(Out(), csv);
  Write("again.csv", QByteArray::fromStdString(Out()));
  ASSERT_EQ(Run({"import", P("again.csv"), "--own-dates", "--file", P("h2.dat")}), kExitOk);
  EXPECT_EQ(Read("h2.dat"), Read("h.dat"));

  ASSERT_EQ(Run({"check", "--file", P("h.dat")}), kExitOk);
  EXPECT_TRUE(Contains(Out(),
                       "\ndates: each draw keeps its own\nfirst draw: Thursday 2019-11-21\n"
                       "last draw: Tuesday 2020-06-16\n"
                       "draw days of the last four weeks: daily\n"));
  EXPECT_FALSE(Contains(Out(), "warning"));
}

TEST_F(HistoryCommand, OwnDatesThatFollowTheCalendarMakeACalendarHistory) {
  std::string csv = "date,n1,n2,n3,n4,n5\n";
  for (int i = 0; i < 300; ++i) csv += CsvLine(i, SyntheticDraw(i));
  Write("calendar.csv", QByteArray::fromStdString(csv));
  ASSERT_EQ(Run({"import", P("calendar.csv"), "--own-dates", "--file", P("h.dat")}), kExitOk);
  EXPECT_EQ(ReadBlock("h.dat")->size(),
            static_cast<std::size_t>(kArchiveOffset + kRecordSize * 300));
  // Appending dates that go on as the calendar's keeps it so; others give it its own dates.
  Write("next.csv", QByteArray::fromStdString(CsvLine(300, SyntheticDraw(300))));
  ASSERT_EQ(Run({"append", P("next.csv"), "--own-dates", "--file", P("h.dat")}), kExitOk) << Err();
  EXPECT_EQ(ReadBlock("h.dat")->size(),
            static_cast<std::size_t>(kArchiveOffset + kRecordSize * 301));
  const std::string day_after =
      IsoText(DateOfDayNumber(DayNumber(ParseIsoDate(IsoDrawDate(300)).value()) + 1));
  Write("other.csv", QByteArray::fromStdString(day_after + ",1,2,3,4,5\n"));
  ASSERT_EQ(Run({"append", P("other.csv"), "--own-dates", "--file", P("h.dat")}), kExitOk) << Err();
  ASSERT_EQ(Run({"export", "--file", P("h.dat")}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "date,n1,n2,n3,n4,n5\n" + CsvLine(0, SyntheticDraw(0))));
  EXPECT_TRUE(Contains(Out(), CsvLine(300, SyntheticDraw(300)) + day_after + ",1,2,3,4,5\n"));
}

struct OwnAppendCase {
  const char* name;
  std::string lines;
  std::vector<std::string> options;
  int status;
  std::string message;  // in standard error, or standard output when it succeeds
};

class OwnDatesAppend : public HistoryCommand,
                       public ::testing::WithParamInterface<OwnAppendCase> {};

TEST_P(OwnDatesAppend, NeedsDatedLinesFromTheNewestStoredDateOn) {
  const OwnAppendCase& c = GetParam();
  Write("daily.csv", QByteArray::fromStdString(DatedCsv(DailyDates({2019, 11, 21}, 209))));
  ASSERT_EQ(Run({"import", P("daily.csv"), "--own-dates", "--file", P("h.dat")}), kExitOk);
  const auto before = Read("h.dat");
  Write("more.csv", QByteArray::fromStdString(c.lines));
  std::vector<std::string> args = {"append", P("more.csv"), "--file", P("h.dat")};
  args.insert(args.end(), c.options.begin(), c.options.end());
  EXPECT_EQ(Run(args), c.status);
  EXPECT_TRUE(Contains(c.status == kExitOk ? Out() : Err(), c.message)) << Out() << Err();
  if (c.status != kExitOk) EXPECT_EQ(Read("h.dat"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnDatesAppend,
    ::testing::Values(
        OwnAppendCase{"Dated",
                      "2020-06-17,1,2,3,4,5\n2020-06-17,6,7,8,9,10\n",
                      {},
                      kExitOk,
                      "appended 2 draws, Wednesday 2020-06-17 to Wednesday 2020-06-17, making 211"},
        OwnAppendCase{"SameDayAsTheNewest",
                      "2020-06-16,1,2,3,4,5\n",
                      {},
                      kExitOk,
                      "appended 1 draws, Tuesday 2020-06-16"},
        OwnAppendCase{"Undated",
                      "1,2,3,4,5\n6,7,8,9,10\n",
                      {},
                      kExitBadData,
                      ":1: has no date, but each draw keeps its own date"},
        OwnAppendCase{"BeforeTheNewest",
                      "2020-06-15,1,2,3,4,5\n",
                      {},
                      kExitBadData,
                      ":1: dated 2020-06-15, earlier than the newest stored draw, 2020-06-16"},
        OwnAppendCase{"Backwards",
                      "2020-06-18,1,2,3,4,5\n2020-06-17,6,7,8,9,10\n",
                      {},
                      kExitBadData,
                      ":2: dated 2020-06-17, earlier than the line before, 2020-06-18"},
        OwnAppendCase{"OutOfRange",
                      "2200-01-01,1,2,3,4,5\n",
                      {},
                      kExitBadData,
                      ":1: dated 2200-01-01, outside 1901-01-01..2199-12-31"},
        OwnAppendCase{"NoDateCheck",
                      "2020-06-17,1,2,3,4,5\n",
                      {"--no-date-check"},
                      kExitBadData,
                      "keeps each draw's own date, so the draws appended need theirs"},
        OwnAppendCase{"BothOptions",
                      "2020-06-17,1,2,3,4,5\n",
                      {"--no-date-check", "--own-dates"},
                      kExitUsage,
                      "--own-dates keeps the dates and --no-date-check ignores them"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryCommand, CheckWarnsOfEachStretchWithoutDraws) {
  std::vector<CivilDate> dates = DailyDates({2019, 6, 1}, 96);  // to 2019-09-04
  const std::vector<CivilDate> later = DailyDates({2019, 12, 18}, 182);
  dates.insert(dates.end(), later.begin(), later.end());
  Write("gap.csv", QByteArray::fromStdString(DatedCsv(dates)));
  ASSERT_EQ(Run({"import", P("gap.csv"), "--own-dates", "--file", P("h.dat")}), kExitOk);
  ASSERT_EQ(Run({"check", "--file", P("h.dat")}), kExitOk);
  EXPECT_TRUE(Contains(Out(), "\nwarning: no draw from 2019-09-05 to 2019-12-17\nvalid\n"))
      << Out();
  EXPECT_EQ(Err(), "");
}

}  // namespace
}  // namespace lk
