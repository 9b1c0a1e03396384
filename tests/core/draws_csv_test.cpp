// Tests of the CSV side of the history: calendar dates as ISO text, the export format, the
// simple shapes players write by hand read through the import plan (the reader and the
// calendar's check) with every fault class, its message and line, and the export read back.
#include "core/draws_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/history_import.h"
#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::Bytes;
using testing_blocks::Draw;
using testing_blocks::MakeBlock;
using testing_blocks::StoreOf;

constexpr std::array<std::uint8_t, 3> kBuiltinHeader = {200, 0, 0};

// A copy of the built-in block in the type that RoundTripCase holds and Serialize() is compared
// with.
Bytes BuiltinBytes() {
  const auto block = BuiltinDrawBlock();
  return Bytes(block.begin(), block.end());
}

// `text` imported as a whole history, its dates held to the calendar unless `dates` says.
ImportPlan Read(const std::string& text, DateHandling dates = DateHandling::kCalendar) {
  // The other request fields keep their defaults, under which the text replaces the history and
  // its first draw is index 0. The appending test below sets replace to false itself.
  ImportRequest request;
  request.dates = dates;
  return PlanImport(DrawStore::Builtin(), text, request);
}

// "i: what" for each fault, to compare as one list.
std::vector<std::string> FaultLines(const ImportPlan& r) {
  // Keeps the faults in the order they were reported, so a comparison with this list also checks
  // that order. It shows only the faults kept, which can be fewer than fault_count.
  std::vector<std::string> lines;
  for (const DrawFileFault& f : r.faults) lines.push_back(std::to_string(f.line) + ": " + f.what);
  return lines;
}

// The draws read, in order.
std::vector<DrawRecord> DrawsOf(const ImportPlan& r) {
  // Drops the line numbers and dates, so dated and undated texts can be compared with the same
  // draws.
  std::vector<DrawRecord> draws;
  for (const FileDraw& d : r.read.draws) draws.push_back(d.draw);
  return draws;
}

TEST(IsoDrawDate, FollowsTheCalendarAcrossMonthsLeapDaysAndWeekdays) {
  // Draw 0 is a Friday and the draws alternate between Friday and Tuesday, so even indices are
  // Fridays and odd ones Tuesdays. Index 3 is one week and four days after 1991-05-24, which is
  // 1991-06-04. Index 915 falls on a leap day, and 916 checks that the count goes on correctly
  // after it.
  EXPECT_EQ(IsoDrawDate(0), "1991-05-24");
  EXPECT_EQ(IsoDrawDate(3), "1991-06-04");
  EXPECT_EQ(IsoDrawDate(230), "1993-08-06");
  EXPECT_EQ(IsoDrawDate(601), "1997-02-25");
  EXPECT_EQ(IsoDrawDate(915), "2000-02-29");
  EXPECT_EQ(WeekdayIsoDrawDate(916), "Friday 2000-03-03");
  EXPECT_EQ(WeekdayIsoDrawDate(602), "Friday 1997-02-28");
}

TEST(IsoDrawDate, KeepsTheCalendarsLeapDayOf2100) {
  // The calendar counts 2100 as a leap year, so the Tuesday after Friday February 26 is its
  // March 1 (a Gregorian March 2); the texts follow it so that a round trip holds.
  const DrawOnDate friday = FindDrawOnDate("2100-02-26", kMaxTotalDraws);
  // A date that is not found gives index -1, and the next line would then quietly ask for draw 0.
  // The assertion stops the test before that.
  ASSERT_GE(friday.index, 0);
  EXPECT_EQ(WeekdayIsoDrawDate(friday.index + 1), "Tuesday 2100-03-01");
}

TEST(FindDrawOnDate, NamesTheDrawOrItsNeighbours) {
  // The second argument is the number of draws in the history, so 602 allows indices 0 to 601.
  // When no draw matches, index is -1 and the two neighbours are given instead, with -1 again for
  // a side that has none.
  const DrawOnDate on = FindDrawOnDate("1991-05-28", 602);
  EXPECT_EQ(on.index, 1);
  const DrawOnDate between = FindDrawOnDate("1991-05-25", 602);
  EXPECT_EQ(between.index, -1);
  EXPECT_EQ(between.before, 0);
  EXPECT_EQ(between.after, 1);
  const DrawOnDate early = FindDrawOnDate("1990-01-01", 602);
  EXPECT_EQ(early.before, -1);
  EXPECT_EQ(early.after, 0);
  // February 28 is the calendar's day for index 602, one past the newest draw here. It counts as
  // not found because the history ends at 601, although a draw day falls on that date.
  const DrawOnDate late = FindDrawOnDate("1997-02-28", 602);
  EXPECT_EQ(late.index, -1);
  EXPECT_EQ(late.before, 601);
  EXPECT_EQ(late.after, -1);
}

TEST(WriteDrawsCsv, HeaderThenOneAscendingDatedDrawALine) {
  const std::string csv = WriteDrawsCsv(DrawStore::Builtin());
  EXPECT_EQ(csv.substr(0, 45), "date,n1,n2,n3,n4,n5\n1991-05-24,6,10,23,24,30\n");
  EXPECT_EQ(csv.substr(csv.size() - 26), "\n1997-02-25,5,19,22,32,38\n");
  // One header line and 602 draws, each ended by a newline, the last one included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 603);
  EXPECT_EQ(csv.find('\r'), std::string::npos);
}

// --- accepted shapes ---------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  std::string text;
  bool dated;
};

class AcceptedShape : public ::testing::TestWithParam<ShapeCase> {};

// Two draws are far fewer than the 208 a history needs, so the test looks at the faults and at
// what was read, not at a finished store. The numbers must come out ascending even where the text
// lists them in descending order.
TEST_P(AcceptedShape, ReadsTheFirstTwoBuiltinDraws) {
  const ImportPlan r = Read(GetParam().text);
  EXPECT_EQ(FaultLines(r), std::vector<std::string>{});
  const std::vector<DrawRecord> draws = DrawsOf(r);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0], Draw(6, 10, 23, 24, 30));
  EXPECT_EQ(draws[1], Draw(3, 7, 8, 22, 23));
  EXPECT_EQ(r.read.dated, GetParam().dated);
}

// Between them the texts cover commas, semicolons, tabs and runs of spaces, headers with other
// words or in quotes, and files with no final newline. Comments, blank lines and a line of
// separators alone give no draw and no fault. The byte order mark is a string literal of its own
// because a hex escape takes in all the hex digits after it, and the D and a of "Date" would be
// read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Csv, AcceptedShape,
    ::testing::Values(
        ShapeCase{"Exported",
                  "date,n1,n2,n3,n4,n5\n1991-05-24,6,10,23,24,30\n1991-05-28,3,7,8,22,23\n", true},
        ShapeCase{"BomAndCrlf",
                  "\xEF\xBB\xBF"
                  "Date;A;B;C;D;E\r\n1991-05-24;6;10;23;24;30\r\n1991-05-28;3;7;8;22;23\r\n",
                  true},
        ShapeCase{"TabsNoHeader", "1991-05-24\t6\t10\t23\t24\t30\n1991-05-28\t3\t7\t8\t22\t23\n",
                  true},
        ShapeCase{"SpacesUndatedAnyOrder", "30  24 23 10 6\n 23 22 8 7 3\n", false},
        ShapeCase{"BlankCommentAndTrailingSeparator",
                  "# my draws\n\n6,10,23,24,30,\n   \n# more\n3,7,8,22,23\n,,,\n", false},
        ShapeCase{"LeadingZerosAndCommaSpace", "06, 10, 23, 24, 30\n03, 07, 08, 22, 23", false},
        ShapeCase{
            "QuotedHeaderNoFinalNewline",
            "\"date\",\"n1\",\"n2\",\"n3\",\"n4\",\"n5\"\n1991-05-24,6,10,23,24,30\n1991-05-28,3,"
            "7,8,22,23",
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- faults ------------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  std::string text;
  std::vector<std::string> faults;
};

class FaultClass : public ::testing::TestWithParam<FaultCase> {};

// fault_count equals the length of the list here because no case comes near the twenty faults a
// plan keeps.
TEST_P(FaultClass, IsReportedWithItsLineAndWhatWasExpected) {
  const ImportPlan r = Read(GetParam().text);
  EXPECT_EQ(FaultLines(r), GetParam().faults);
  EXPECT_EQ(r.fault_count, static_cast<int>(GetParam().faults.size()));
}

const std::string kHeader = "date,n1,n2,n3,n4,n5\n";

// Numbers are compared by value, so 012 repeats 12. A date is first checked as text and then
// against the calendar, which is why 1991-02-30 is no date at all while 1991-05-25 is a date on
// the wrong day. The overlong cases count the whole line: 13 characters and 1100 spaces make 1113,
// and the length is the only fault given for it. One line can carry several faults, as the last
// case shows, with the wrong count reported first.
INSTANTIATE_TEST_SUITE_P(
    Csv, FaultClass,
    ::testing::Values(
        FaultCase{"OutOfRange", kHeader + "1991-05-24,6,10,23,24,40\n", {"2: 40 is outside 1..39"}},
        FaultCase{"Zero", "0,10,23,24,30\n", {"1: 0 is outside 1..39"}},
        FaultCase{"Huge",
                  "99999999999999999999,10,23,24,30\n",
                  {"1: \"99999999999999999999\" is outside 1..39"}},
        FaultCase{"Duplicate", "6,12,23,12,30\n", {"1: 12 appears twice"}},
        FaultCase{"DuplicateWithLeadingZero", "6,12,23,012,30\n", {"1: 12 appears twice"}},
        FaultCase{"FourNumbers", kHeader + "1991-05-24,6,10,23,24\n", {"2: 4 numbers, expected 5"}},
        FaultCase{
            "SixNumbers", kHeader + "1991-05-24,6,10,23,24,30,31\n", {"2: 6 numbers, expected 5"}},
        FaultCase{"Plus", "+7,10,23,24,30\n", {"1: \"+7\" is not a number 1..39 (digits only)"}},
        FaultCase{
            "Decimal", "7.0,10,23,24,30\n", {"1: \"7.0\" is not a number 1..39 (digits only)"}},
        FaultCase{"ControlBytesEscaped",
                  "7\x01,10,23,24,30\n",
                  {"1: \"7\\x01\" is not a number 1..39 (digits only)"}},
        FaultCase{"NotADate",
                  "1991-05-24,6,10,23,24,30\n1991-05-2x,3,7,8,22,23\n",
                  {"2: \"1991-05-2x\" is not a date, expected YYYY-MM-DD"}},
        FaultCase{"NoMonth13",
                  "1991-13-24,6,10,23,24,30\n",
                  {"1: \"1991-13-24\" is not a date, expected YYYY-MM-DD"}},
        FaultCase{"WrongDay",
                  kHeader + "1991-05-25,6,10,23,24,30\n",
                  {"2: dated 1991-05-25, but draw index 0 falls on Friday 1991-05-24"}},
        FaultCase{"DayThatIsNoDay",
                  "1991-05-24,6,10,23,24,30\n1991-02-30,3,7,8,22,23\n",
                  {"2: \"1991-02-30\" is not a date, expected YYYY-MM-DD"}},
        FaultCase{"DateMissingOnALaterLine",
                  "1991-05-24,6,10,23,24,30\n3,7,8,22,23\n",
                  {"2: has no date, but the first draw, on line 1, has one"}},
        FaultCase{"DateOnlyOnALaterLine",
                  "6,10,23,24,30\n1991-05-28,3,7,8,22,23\n",
                  {"2: starts with a date, but the first draw, on line 1, has none"}},
        FaultCase{"OverlongLine",
                  "6,10,23,24,30" + std::string(1100, ' ') + "\n",
                  {"1: line is 1113 characters long, more than 1024"}},
        // The lines after an overlong first draw line are read as usual, dated or not.
        FaultCase{"OverlongFirstLineThenDatedLines",
                  "date,n1,n2,n3,n4,n5\n1991-05-24,6,10,23,24,30" + std::string(1100, ' ') +
                      "\n1991-05-28,3,7,8,22,23\n1991-05-31,1,2,3,4,5\n",
                  {"2: line is 1124 characters long, more than 1024"}},
        FaultCase{"OverlongFirstLineThenUndatedLines",
                  std::string(1100, '1') + "\n3,7,8,22,23\n1,2,3,4,5\n",
                  {"1: line is 1100 characters long, more than 1024"}},
        FaultCase{"SeveralOnOneLine",
                  "40,12,12,x\n",
                  {"1: 4 numbers, expected 5", "1: 40 is outside 1..39", "1: 12 appears twice",
                   "1: \"x\" is not a number 1..39 (digits only)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadThroughThePlan, ADateOffTheCalendarNamesTheDrawIndexAndItsDay) {
  // A header on line 1, index 0 on line 2: line 232 is index 230.
  std::string text = kHeader;
  // The 230 lines before it take their dates from IsoDrawDate, so they agree with the calendar and
  // the last line, one day late, is the only fault.
  for (int i = 0; i < 230; ++i) text += IsoDrawDate(i) + ",1,2,3,4,5\n";
  text += "1993-08-07,1,2,3,4,5\n";
  const ImportPlan r = Read(text);
  EXPECT_EQ(FaultLines(r),
            std::vector<std::string>{
                "232: dated 1993-08-07, but draw index 230 falls on Friday 1993-08-06"});
  EXPECT_TRUE(r.date_faults);
}

TEST(ReadThroughThePlan, AppendedLinesAreDatedFromTheNewestStoredDrawOn) {
  // The built-in history ends at index 601, so the first appended line is draw 602 and must be
  // dated Friday 1997-02-28. March 4 is a draw day too, but that of index 603, so a date is held
  // to its place in the sequence and not just to a valid weekday.
  ImportRequest append;
  append.replace = false;
  const DrawStore builtin = DrawStore::Builtin();
  EXPECT_EQ(PlanImport(builtin, "1997-02-28,1,2,3,4,5\n", append).fault_count, 0);
  EXPECT_EQ(FaultLines(PlanImport(builtin, "1997-03-04,1,2,3,4,5\n", append)),
            std::vector<std::string>{
                "1: dated 1997-03-04, but draw index 602 falls on Friday 1997-02-28"});
}

TEST(ReadThroughThePlan, NoDateCheckTakesTheDrawsInOrder) {
  std::string text;
  // The same date on 208 lines could not pass the calendar check. Together with the line after the
  // loop there are 209 draws, enough for a finished store whose last draw, index 208, is then
  // looked up.
  for (int i = 0; i < 208; ++i) text += "2020-01-01,5,4,3,2,1\n";
  text += "2020-01-02,9,8,7,6,10\n";
  const ImportPlan r = Read(text, DateHandling::kIgnore);
  EXPECT_EQ(r.fault_count, 0);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.result->DrawArchive(208), Draw(6, 7, 8, 9, 10));
  // The dates in the text are dropped, not stored with the draws.
  EXPECT_FALSE(r.result->HasOwnDates());
  // A malformed date is still a fault: the line may not be what it seems.
  EXPECT_EQ(Read("2020-1-1,5,4,3,2,1\n", DateHandling::kIgnore).fault_count, 1);
}

TEST(ReadThroughThePlan, KeepsTwentyFaultsAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "1,2,3,4,40\n";
  const ImportPlan r = Read(text);
  EXPECT_EQ(r.faults.size(), 20u);
  EXPECT_EQ(r.fault_count, 25);
  EXPECT_EQ(r.faults.back().line, 20);
  EXPECT_FALSE(r.result);
}

TEST(ReadThroughThePlan, StopsOnceMoreDrawsThanAllowedAreSeen) {
  // The limit counts draws, not lines: the blank line and the comment after the third draw do not
  // set too_many. A fourth draw does, and the refusal quotes the limit.
  ImportRequest request;
  request.file.max_draws = 3;
  const DrawStore builtin = DrawStore::Builtin();
  const ImportPlan three =
      PlanImport(builtin, "1,2,3,4,5\n1,2,3,4,5\n1,2,3,4,5\n\n# end\n", request);
  EXPECT_FALSE(three.read.too_many);
  EXPECT_EQ(three.read.draws.size(), 3u);
  const ImportPlan four =
      PlanImport(builtin, "1,2,3,4,5\n1,2,3,4,5\n1,2,3,4,5\n1,2,3,4,5\n", request);
  EXPECT_TRUE(four.read.too_many);
  EXPECT_EQ(four.refusal, "more than 3 draws");
}

// --- histories from draws ----------------------------------------------------------------------

// A history given by its bytes, exported and imported again.
struct RoundTripCase {
  const char* name;
  Bytes block;
};

class CsvRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The CSV holds only dates and numbers, so RingPosition, RingPasses and the ring itself have to be
// rebuilt from the order of the draws. The three other header bytes are not in the text either. A
// case therefore needs a block with the header bytes an import gives, or it could not come back
// equal.
TEST_P(CsvRoundTrip, GivesBackTheSameBlockByteForByte) {
  const DrawStore store = StoreOf(GetParam().block);
  const ImportPlan read = Read(WriteDrawsCsv(store));
  // Shows the first fault if there is one. The test for an empty list is needed because the count
  // could be wrong on its own, and front() on an empty vector is undefined.
  ASSERT_EQ(read.fault_count, 0) << (read.faults.empty() ? "" : read.faults.front().what);
  ASSERT_TRUE(read.result) << read.refusal;
  EXPECT_TRUE(read.result->Serialize() == GetParam().block);
}

// The blocks hold 602, 208, 629 and 53,248 draws: the built-in history, the smallest store, one
// that has wrapped, and the largest. At two draws a week the largest spans about 510 years, so its
// dates pass the leap day of 2100 and come back only if writing and checking use the same
// calendar.
INSTANTIATE_TEST_SUITE_P(Csv, CsvRoundTrip,
                         ::testing::Values(RoundTripCase{"Builtin", BuiltinBytes()},
                                           RoundTripCase{"FullRingOnly", MakeBlock(208, 0)},
                                           RoundTripCase{"WrappedRing", MakeBlock(5, 3)},
                                           RoundTripCase{"AtCapacityPast2100",
                                                         MakeBlock(208, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
