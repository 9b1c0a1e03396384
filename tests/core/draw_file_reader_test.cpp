// Tests of the draw file reader: a table of the shapes players bring (lottery downloads,
// open-data exports, hand-made lists, the program's own export) with what each gives or the
// exact fault, the rule for slash dates, the order of the lines, draw numbers, and the limits.
#include "core/draw_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/draw_calendar.h"
#include "core/draws_csv.h"
#include "own_dates.h"
#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::Draw;
using testing_blocks::MakeBlock;
using testing_blocks::StoreOf;

std::string DrawText(const FileDraw& d) {
  // The date is optional and may be read only when present; a draw without one prints "undated".
  std::string s = d.date ? IsoText(*d.date) : "undated";
  for (int n : d.draw.numbers) s += " " + std::to_string(n);
  return s + " (line " + std::to_string(d.line) + ")";
}

// Everything a preview would show of a result, one fact a line, to compare as one list.
std::vector<std::string> Describe(const DrawFileResult& r) {
  // The order of the lines pushed here is part of each expected list in the shape table, so moving
  // or adding a line means changing those lists too.
  std::vector<std::string> out;
  out.push_back("separator: " + r.shape.separator);
  // The dated flag decides, not the form's text, so a result that gives no dated draws prints
  // "none" whatever the form holds.
  out.push_back("dates: " + (r.dated ? r.shape.date_form : std::string("none")));
  std::string columns = "columns:";
  for (const std::string& c : r.shape.columns_used) columns += " [" + c + "]";
  out.push_back(columns);
  // Printed only when a column was taken as draw numbers. A table row without this line therefore
  // also asserts that no such column was found.
  if (!r.shape.draw_number_column.empty()) {
    out.push_back("draw numbers: " + r.shape.draw_number_column);
  }
  out.push_back(r.shape.newest_first ? "newest first" : "oldest first");
  out.push_back("draws: " + std::to_string(r.draws.size()));
  // front and back may not be called on an empty list, which is what a file with a fault gives.
  if (!r.draws.empty()) {
    out.push_back("first: " + DrawText(r.draws.front()));
    out.push_back("last: " + DrawText(r.draws.back()));
  }
  for (const std::string& w : r.warnings) out.push_back("warning: " + w);
  for (const DrawFileFault& f : r.faults) {
    out.push_back("fault " + std::to_string(f.line) + ": " + f.what);
  }
  // The count can exceed the list, because only the first faults are kept. Staying silent when
  // they agree makes the missing line an assertion that nothing was dropped.
  if (r.fault_count != static_cast<int>(r.faults.size())) {
    out.push_back("faults counted: " + std::to_string(r.fault_count));
  }
  return out;
}

// A shorter form than Describe for tests that care only about faults; each entry is the line
// number, a colon and the text, in the order the reader reports them.
std::vector<std::string> FaultLines(const DrawFileResult& r) {
  std::vector<std::string> lines;
  for (const DrawFileFault& f : r.faults) lines.push_back(std::to_string(f.line) + ": " + f.what);
  return lines;
}

// Options that name the number columns and leave the rest at their defaults. The order of the
// names matters: with two draws on a line, it is the order in which they were drawn.
DrawFileOptions Numbers(std::vector<std::string> columns) {
  DrawFileOptions o;
  o.number_columns = std::move(columns);
  return o;
}

// Options that only settle which way round a slash date reads when the file itself cannot show it.
DrawFileOptions Order(DateOrder order) {
  DrawFileOptions o;
  o.date_order = order;
  return o;
}

// --- the shapes players have -------------------------------------------------------------------

// A lottery's text download: a title, a header and a rule, fixed-width columns, CRLF, newest
// first, the numbers in the order drawn, and a stretch of draws missing.
const std::string kFixedWidthDownload =
    "Download Winning Numbers from www.example-lottery.com on 12/21/2019 7:42:59 AM for FANTASY "
    "5\r\n"
    "\r\n"
    "Draw #       Draw Date            Number_1    Number_2    Number_3    Number_4    Number_5\r\n"
    "------  ------------------        --------    --------    --------    --------    --------\r\n"
    "\r\n"
    "9540     Fri. Dec 20, 2019          15          21          23          24          28\r\n"
    "9539     Thu. Dec 19, 2019          9          17          14          35          3\r\n"
    "9538     Wed. Dec 18, 2019          39          1          2          30          7\r\n"
    "9433     Wed. Sep 4, 2019           5          4          3          2          1\r\n"
    "9432     Tue. Sep 3, 2019           11          33          22          6          10\r\n";

// An open-data export of a game with two draws a day: five numbers joined in one field, newest
// first, the bonus fields often empty, an evening draw not yet held.
const std::string kTwoADay =
    "Draw Date,Evening Winning Numbers,Evening Bonus #,Midday Winning Numbers,Midday Bonus #\n"
    "06/16/2020,,,03 07 22 30 31,\n"
    "06/15/2020,01 05 09 12 39,11,13 15 17 19 21,\n"
    "06/14/2020,02 04 06 08 10,,05 10 15 20 25,4\n";

// The header alone tells the sixth number from the other five. Cutting off that line, as two rows
// of the table do, makes the same data ambiguous. The last draw is written falling, 39 to 35, to
// show that it comes out as 35 36 37 38 39.
const std::string kSemicolonsWithBonus =
    "Draw date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Bonus\n"
    "09.06.2020;4;8;15;16;23;42\n"
    "12.06.2020;1;2;3;4;5;6\n"
    "16.06.2020;39;38;37;36;35;34\n";

// One file text with its options and the whole description expected of it.
struct ShapeCase {
  // Becomes the last part of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::string text;
  DrawFileOptions options;
  // The full output of Describe, line for line; a failure thus shows every difference at once.
  std::vector<std::string> gives;
};

class Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shape, GivesItsDrawsOrItsFault) {
  // Comparing the whole description rather than single fields means that an unexpected warning or
  // column also fails the row.
  EXPECT_EQ(Describe(ReadDrawFile(GetParam().text, GetParam().options)), GetParam().gives);
}

// Rows come in groups that vary one thing. The two-a-day file is read by column name, by position
// (4, then 2) and unnamed, which must be refused. Slash dates are settled by a later line:
// 13/5/2020 cannot be month first, so 6/5/2020 above it becomes May 6. In the fixed-width file
// draw 9433 is followed by 9538, hence the warning for 9434 to 9537. Where a fault is expected the
// list still shows what was recognised before it, with no draws.
INSTANTIATE_TEST_SUITE_P(
    DrawFile, Shape,
    ::testing::Values(
        ShapeCase{"FixedWidthDownload",
                  kFixedWidthDownload,
                  {},
                  {"separator: fixed-width columns", "dates: Mon DD, YYYY after a weekday",
                   "columns: [Draw Date] [Number_1] [Number_2] [Number_3] [Number_4] [Number_5]",
                   "draw numbers: Draw #", "newest first", "draws: 5",
                   "first: 2019-09-03 6 10 11 22 33 (line 10)",
                   "last: 2019-12-20 15 21 23 24 28 (line 6)",
                   "warning: draws 9434 to 9537 are missing, between 2019-09-04 and 2019-12-18"}},
        ShapeCase{"TwoADayInTheOrderNamed",
                  kTwoADay,
                  Numbers({"Midday Winning Numbers", "Evening Winning Numbers"}),
                  {"separator: commas", "dates: MM/DD/YYYY",
                   "columns: [Draw Date] [Midday Winning Numbers] [Evening Winning Numbers]",
                   "newest first", "draws: 5", "first: 2020-06-14 5 10 15 20 25 (line 4)",
                   "last: 2020-06-16 3 7 22 30 31 (line 2)"}},
        ShapeCase{"TwoADayByPosition",
                  kTwoADay,
                  Numbers({"4", "2"}),
                  {"separator: commas", "dates: MM/DD/YYYY",
                   "columns: [Draw Date] [Midday Winning Numbers] [Evening Winning Numbers]",
                   "newest first", "draws: 5", "first: 2020-06-14 5 10 15 20 25 (line 4)",
                   "last: 2020-06-16 3 7 22 30 31 (line 2)"}},
        ShapeCase{
            "TwoADayUnnamed",
            kTwoADay,
            {},
            {"separator: commas", "dates: none", "columns:", "oldest first", "draws: 0",
             std::string(
                 "fault 1: cannot tell the order of the draws of a line: 2 columns hold five "
                 "numbers each; the columns are 1 \"Draw Date\", 2 \"Evening Winning Numbers\", "
                 "3 \"Evening Bonus #\", 4 \"Midday Winning Numbers\", 5 \"Midday Bonus #\"; "
                 "name them in the order drawn with --numbers COLUMN,COLUMN")}},
        ShapeCase{"SemicolonsDotDatesAndABonusColumn",
                  kSemicolonsWithBonus,
                  {},
                  {"separator: semicolons", "dates: DD.MM.YYYY",
                   "columns: [Draw date] [Ball 1] [Ball 2] [Ball 3] [Ball 4] [Ball 5]",
                   "oldest first", "draws: 3", "first: 2020-06-09 4 8 15 16 23 (line 2)",
                   "last: 2020-06-16 35 36 37 38 39 (line 4)"}},
        ShapeCase{
            "SixNumberColumnsWithoutAHeader",
            kSemicolonsWithBonus.substr(kSemicolonsWithBonus.find('\n') + 1),
            {},
            {"separator: semicolons", "dates: none", "columns:", "oldest first", "draws: 0",
             std::string(
                 "fault 1: cannot tell which columns hold the draw's numbers: 6 columns hold one "
                 "number each; the columns are 1 \"09.06.2020\", 2 \"4\", 3 \"8\", 4 \"15\", 5 "
                 "\"16\", 6 \"23\", 7 \"42\"; name the five with --numbers COLUMN,... (and the "
                 "date with --date COLUMN)")}},
        ShapeCase{"SixNumberColumnsNamed",
                  kSemicolonsWithBonus.substr(kSemicolonsWithBonus.find('\n') + 1),
                  Numbers({"2", "3", "4", "5", "6"}),
                  {"separator: semicolons", "dates: DD.MM.YYYY",
                   "columns: [column 1] [column 2] [column 3] [column 4] [column 5] [column 6]",
                   "oldest first", "draws: 3", "first: 2020-06-09 4 8 15 16 23 (line 1)",
                   "last: 2020-06-16 35 36 37 38 39 (line 3)"}},
        ShapeCase{"QuotedFields",
                  "Date,Winning Numbers,Jackpot,Note\n"
                  "\"Jun 12, 2020\",\"1,5,9,12,39\",\"$100,000\",\"a \"\"lucky\"\" one\"\n"
                  "\"June 16, 2020\",\"3, 7, 22, 30, 31\",\"$120,000\",\n",
                  {},
                  {"separator: commas", "dates: Mon DD, YYYY", "columns: [Date] [Winning Numbers]",
                   "oldest first", "draws: 2", "first: 2020-06-12 1 5 9 12 39 (line 2)",
                   "last: 2020-06-16 3 7 22 30 31 (line 3)"}},
        ShapeCase{
            "DashJoinedNumbersAndIsoTimes",
            "Draw Date\tWinning Numbers\tMultiplier\n"
            "2020-06-12T00:00:00.000\t1-5-9-12-39\t2\n"
            "2020-06-16T00:00:00.000\t31-30-22-7-3\t\n",
            {},
            {"separator: tabs", "dates: YYYY-MM-DD with a time",
             "columns: [Draw Date] [Winning Numbers]", "oldest first", "draws: 2",
             "first: 2020-06-12 1 5 9 12 39 (line 2)", "last: 2020-06-16 3 7 22 30 31 (line 3)"}},
        ShapeCase{"DayFirstNamesAndAWeekdayWithAComma",
                  "Weekly results, Fantasy 5\n"
                  "date  numbers\n"
                  "Friday, 12 June 2020  1 2 3 4 5\n"
                  "Tuesday, 16 June 2020  6 7 8 9 10\n",
                  {},
                  {"separator: fixed-width columns", "dates: DD Mon YYYY after a weekday",
                   "columns: [date] [numbers]", "oldest first", "draws: 2",
                   "first: 2020-06-12 1 2 3 4 5 (line 3)", "last: 2020-06-16 6 7 8 9 10 (line 4)"}},
        ShapeCase{
            "SlashDatesThatReadEitherWay",
            "Draw Date,Winning Numbers\n"
            "05/05/2020,01 02 03 04 05\n"
            "06/05/2020,01 02 03 04 06\n"
            "07/05/2020,01 02 03 04 07\n",
            {},
            {"separator: commas", "dates: none", "columns: [Draw Date] [Winning Numbers]",
             "oldest first", "draws: 0",
             std::string(
                 "fault 3: \"06/05/2020\" can be 2020-06-05 or 2020-05-06, and no date in the "
                 "file shows which; say it with --date-order mdy or --date-order dmy")}},
        ShapeCase{"SlashDatesReadDayFirstAsTold",
                  "Draw Date,Winning Numbers\n"
                  "05/05/2020,01 02 03 04 05\n"
                  "06/05/2020,01 02 03 04 06\n"
                  "07/05/2020,01 02 03 04 07\n",
                  Order(DateOrder::kDayFirst),
                  {"separator: commas", "dates: DD/MM/YYYY",
                   "columns: [Draw Date] [Winning Numbers]", "oldest first", "draws: 3",
                   "first: 2020-05-05 1 2 3 4 5 (line 2)", "last: 2020-05-07 1 2 3 4 7 (line 4)"}},
        ShapeCase{"SlashDatesShownDayFirstByALaterLine",
                  "6/5/2020,1 2 3 4 5\n"
                  "13/5/2020,6 7 8 9 10\n",
                  {},
                  {"separator: commas", "dates: DD/MM/YYYY", "columns: [column 1] [column 2]",
                   "oldest first", "draws: 2", "first: 2020-05-06 1 2 3 4 5 (line 1)",
                   "last: 2020-05-13 6 7 8 9 10 (line 2)"}},
        ShapeCase{"SlashDatesShownMonthFirstByALaterLine",
                  "6/5/2020,1 2 3 4 5\n"
                  "6/16/2020,6 7 8 9 10\n",
                  {},
                  {"separator: commas", "dates: MM/DD/YYYY", "columns: [column 1] [column 2]",
                   "oldest first", "draws: 2", "first: 2020-06-05 1 2 3 4 5 (line 1)",
                   "last: 2020-06-16 6 7 8 9 10 (line 2)"}},
        ShapeCase{"SlashDatesThatReadTheSameEitherWay",
                  "5/5/2020,1 2 3 4 5\n"
                  "6/6/2020,6 7 8 9 10\n",
                  {},
                  {"separator: commas", "dates: MM/DD/YYYY", "columns: [column 1] [column 2]",
                   "oldest first", "draws: 2", "first: 2020-05-05 1 2 3 4 5 (line 1)",
                   "last: 2020-06-06 6 7 8 9 10 (line 2)"}},
        ShapeCase{"SlashDatesThatDisagree",
                  "6/13/2020,1 2 3 4 5\n"
                  "14/6/2020,6 7 8 9 10\n",
                  {},
                  {"separator: commas", "dates: MM/DD/YYYY", "columns: [column 1] [column 2]",
                   "oldest first", "draws: 0",
                   "fault 2: \"14/6/2020\" is not a date, expected MM/DD/YYYY"}},
        ShapeCase{
            "DatesThatGoUpAndDown",
            "date,n1,n2,n3,n4,n5\n"
            "2020-06-09,1,2,3,4,5\n"
            "2020-06-12,1,2,3,4,5\n"
            "2020-06-12,1,2,3,4,6\n"
            "2020-06-10,1,2,3,4,5\n"
            "2020-06-16,1,2,3,4,5\n",
            {},
            {"separator: commas", "dates: YYYY-MM-DD", "columns: [date] [n1] [n2] [n3] [n4] [n5]",
             "oldest first", "draws: 0",
             std::string(
                 "fault 5: 2020-06-10 is earlier than 2020-06-12 on line 4: the dates go up and "
                 "down")}},
        ShapeCase{
            "NewestFirstThatRisesLater",
            "2020-06-16 1 2 3 4 5\n2020-06-12 1 2 3 4 5\n2020-06-19 1 2 3 4 5\n",
            {},
            {"separator: spaces", "dates: YYYY-MM-DD",
             "columns: [column 1] [column 2] [column 3] [column 4] [column 5] [column 6]",
             "newest first", "draws: 0",
             std::string(
                 "fault 3: 2020-06-19 is later than 2020-06-12 on line 2: the dates go up and "
                 "down")}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- everything the export's reader took ------------------------------------------------------

struct PlainCase {
  // Used as the suffix of the test's name, under the same GoogleTest limits as in the shape table.
  const char* name;
  std::string text;
  // Whether the text carries dates; it also chooses which half of the date check runs.
  bool dated;
};

class PlainShape : public ::testing::TestWithParam<PlainCase> {};

// All rows hold the same two draws, so one set of expectations serves every spelling of them.
TEST_P(PlainShape, ReadsTheFirstTwoBuiltinDraws) {
  const DrawFileResult r = ReadDrawFile(GetParam().text, DrawFileOptions{});
  EXPECT_EQ(FaultLines(r), std::vector<std::string>{});
  // An assertion that stops the test, because the lines below index both draws.
  ASSERT_EQ(r.draws.size(), 2u);
  // The row with falling numbers, 30 24 23 10 6, must equal this draw too, so the order within a
  // line does not count.
  EXPECT_EQ(r.draws[0].draw, Draw(6, 10, 23, 24, 30));
  EXPECT_EQ(r.draws[1].draw, Draw(3, 7, 8, 22, 23));
  EXPECT_EQ(r.dated, GetParam().dated);
  if (GetParam().dated) {
    EXPECT_EQ(IsoText(*r.draws[1].date), "1991-05-28");
  } else {
    // Without dates in the file the reader must leave the field empty and not fill in a day from
    // its own calendar.
    EXPECT_FALSE(r.draws[1].date.has_value());
  }
}

// Between them the rows vary the separator, quoting, line ends, zero padding and the byte order
// mark. A trailing separator adds no sixth field, and a line of separators alone (",,,") is passed
// over like a blank one. In the last row 24 and 28 cannot be months, so the dates read day first
// with no option given.
INSTANTIATE_TEST_SUITE_P(
    DrawFile, PlainShape,
    ::testing::Values(
        PlainCase{"Exported",
                  "date,n1,n2,n3,n4,n5\n1991-05-24,6,10,23,24,30\n1991-05-28,3,7,8,22,23\n", true},
        PlainCase{"BomAndCrlf",
                  "\xEF\xBB\xBF"
                  "Date;A;B;C;D;E\r\n1991-05-24;6;10;23;24;30\r\n1991-05-28;3;7;8;22;23\r\n",
                  true},
        PlainCase{"TabsNoHeader", "1991-05-24\t6\t10\t23\t24\t30\n1991-05-28\t3\t7\t8\t22\t23\n",
                  true},
        PlainCase{"SpacesUndatedAnyOrder", "30  24 23 10 6\n 23 22 8 7 3\n", false},
        PlainCase{"BlankCommentAndTrailingSeparator",
                  "# my draws\n\n6,10,23,24,30,\n   \n# more\n3,7,8,22,23\n,,,\n", false},
        PlainCase{"LeadingZerosAndCommaSpace", "06, 10, 23, 24, 30\n03, 07, 08, 22, 23", false},
        PlainCase{
            "QuotedHeaderNoFinalNewline",
            "\"date\",\"n1\",\"n2\",\"n3\",\"n4\",\"n5\"\n1991-05-24,6,10,23,24,30\n1991-05-28,3,"
            "7,8,22,23",
            true},
        PlainCase{"DayFirstSlashDates", "24/05/1991,6,10,23,24,30\n28/05/1991,3,7,8,22,23\n",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- faults ------------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  std::string text;
  // Each fault as FaultLines writes it, in the order expected, which also fixes the order of
  // several faults on one line.
  std::vector<std::string> faults;
};

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, IsReportedWithItsLineAndNoDrawIsGiven) {
  const DrawFileResult r = ReadDrawFile(GetParam().text, DrawFileOptions{});
  EXPECT_EQ(FaultLines(r), GetParam().faults);
  // These rows have fewer faults than the reader keeps, so the count and the list must agree
  // exactly.
  EXPECT_EQ(r.fault_count, static_cast<int>(GetParam().faults.size()));
  EXPECT_TRUE(r.draws.empty());
}

const std::string kHeader = "date,n1,n2,n3,n4,n5\n";

// Each row has a single thing wrong unless its name says otherwise. In OverlongLine the draw takes
// 13 characters and the blanks 1100, so 1113 are reported although the numbers themselves are
// good. In SeveralOnOneLine the count comes first, then the range, the repeat and the field that
// is no number. 012 counts as 12 and so repeats it, and the message names the value, not the
// spelling.
INSTANTIATE_TEST_SUITE_P(
    DrawFile, Fault,
    ::testing::Values(
        FaultCase{"OutOfRange", kHeader + "1991-05-24,6,10,23,24,40\n", {"2: 40 is outside 1..39"}},
        FaultCase{"Zero", "0,10,23,24,30\n", {"1: 0 is outside 1..39"}},
        FaultCase{"Huge",
                  "99999999999999999999,10,23,24,30\n",
                  {"1: \"99999999999999999999\" is outside 1..39"}},
        FaultCase{"Duplicate", "6,12,23,12,30\n", {"1: 12 appears twice"}},
        FaultCase{"DuplicateWithLeadingZero", "6,12,23,012,30\n", {"1: 12 appears twice"}},
        FaultCase{"FourNumbers", kHeader + "1991-05-24,6,10,23,24\n", {"2: 4 numbers, expected 5"}},
        FaultCase{"SixNumbersUnderAHeaderOfFive",
                  kHeader + "1991-05-24,6,10,23,24,30,31\n",
                  {"2: 6 numbers, expected 5"}},
        FaultCase{"Plus", "+7,10,23,24,30\n", {"1: \"+7\" is not a number 1..39 (digits only)"}},
        FaultCase{
            "Decimal", "7.0,10,23,24,30\n", {"1: \"7.0\" is not a number 1..39 (digits only)"}},
        FaultCase{"ControlBytesEscaped",
                  "7\x01,10,23,24,30\n",
                  {"1: \"7\\x01\" is not a number 1..39 (digits only)"}},
        FaultCase{"NoMonth13",
                  "1991-13-24,6,10,23,24,30\n",
                  {"1: \"1991-13-24\" is not a date, expected YYYY-MM-DD"}},
        FaultCase{"NoFebruary30",
                  "1991-05-24,6,10,23,24,30\n1991-02-30,3,7,8,22,23\n",
                  {"2: \"1991-02-30\" is not a date, expected YYYY-MM-DD"}},
        FaultCase{"DateMissingOnALaterLine",
                  "1991-05-24,6,10,23,24,30\n3,7,8,22,23\n",
                  {"2: has no date, but the first draw, on line 1, has one"}},
        FaultCase{"DateOnlyOnALaterLine",
                  "6,10,23,24,30\n1991-05-28,3,7,8,22,23\n",
                  {"2: starts with a date, but the first draw, on line 1, has none"}},
        FaultCase{"OverlongLine",
                  "6,10,23,24,30" + std::string(1100, ' ') + "\n1,2,3,4,5\n",
                  {"1: line is 1113 characters long, more than 1024"}},
        FaultCase{"SeveralOnOneLine",
                  "40,12,12,x\n",
                  {"1: 4 numbers, expected 5", "1: 40 is outside 1..39", "1: 12 appears twice",
                   "1: \"x\" is not a number 1..39 (digits only)"}},
        FaultCase{"AJoinedDrawShort",
                  "Draw Date,Winning Numbers\n06/16/2020,01 05 09 12\n",
                  {"2: 4 numbers, expected 5"}},
        FaultCase{"AWeekdayThatIsNot",
                  "Draw #  Draw Date  Numbers\n9719  Mon. Jun 16, 2020  1 2 3 4 5\n",
                  {"2: \"Mon. Jun 16, 2020\" says Monday, but 2020-06-16 is a Tuesday"}},
        FaultCase{"ADrawNumberRepeated",
                  "Draw #,Draw Date,Numbers\n9719,2020-06-16,1 2 3 4 5\n9719,2020-06-16,1 2 3 4 "
                  "6\n",
                  {"3: draw number 9719 is also on line 2"}},
        FaultCase{"DrawNumbersAgainstTheDates",
                  "Draw #,Draw Date,Numbers\n9718,2020-06-15,1 2 3 4 5\n9717,2020-06-16,1 2 3 4 "
                  "6\n",
                  {"3: draw number 9717 is out of order next to 9718 on line 2"}},
        FaultCase{"MoreFieldsThanTheHeader",
                  "Draw Date,Numbers,Bonus\n2020-06-16,1 2 3 4 5,6,7\n",
                  {"2: 4 fields, but the header on line 1 names 3 columns"}},
        FaultCase{"AnUnclosedQuote",
                  "Draw Date,Numbers\n\"2020-06-16,1 2 3 4 5\n2020-06-19,1 2 3 4 5\n",
                  {"2: a quoted field is not closed on its line"}},
        FaultCase{"NoLineOfDraws",
                  "Winning numbers\nnone this week\nnor the next\n",
                  {"2: no draw found from this line on: no line holds a date or starts with a "
                   "number"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name must match a column's whole heading: "Midday" does not find "Midday Winning Numbers".
TEST(ReadDrawFile, ColumnsNamedThatTheFileLacksAreAFault) {
  // Position 9 does not exist in a file of five columns either, yet only the first name that fails
  // is reported.
  DrawFileOptions o = Numbers({"Midday", "9"});
  EXPECT_EQ(FaultLines(ReadDrawFile(kTwoADay, o)),
            std::vector<std::string>{
                "1: no column \"Midday\"; the columns are 1 \"Draw Date\", 2 \"Evening Winning "
                "Numbers\", 3 \"Evening Bonus #\", 4 \"Midday Winning Numbers\", 5 \"Midday Bonus "
                "#\""});
  o = DrawFileOptions{};
  // Here the file has no header at all, and naming a date column it lacks is still one fault, not
  // a reason to read the draws undated.
  o.date_column = "When";
  EXPECT_EQ(ReadDrawFile("1,2,3,4,5\n", o).fault_count, 1);
}

// With two draws on a line the line number alone does not say which is wrong, so the message opens
// with the column's heading. The Midday numbers are good and add nothing to the list.
TEST(ReadDrawFile, AFaultInOneOfTwoDrawsNamesItsColumn) {
  EXPECT_EQ(FaultLines(
                ReadDrawFile("Draw Date,Midday,Evening\n06/16/2020,01 05 09 12 39,01 05 05 12 39\n",
                             Numbers({"Midday", "Evening"}))),
            std::vector<std::string>{"2: in \"Evening\": 5 appears twice"});
}

TEST(ReadDrawFile, ShowsTheFilesColumnNamesWithoutTheirControlBytes) {
  const DrawFileResult r =
      ReadDrawFile("Draw Date,Numbers\x1b[2J\n2020-06-16,1 2 3 4 5\n", DrawFileOptions{});
  // The escape byte comes out as the four visible characters \x1b. Printed as it was, the heading
  // could steer the terminal that shows the preview.
  EXPECT_EQ(r.shape.columns_used, (std::vector<std::string>{"Draw Date", "Numbers\\x1b[2J"}));
}

TEST(ReadDrawFile, AnEmptyFileHasNoDrawsAndNoFault) {
  // Nothing, a byte order mark, comments and a lone header all count as empty. This differs from
  // the NoLineOfDraws row above, where further lines of words follow the title and a fault is due.
  for (const char* text : {"", "\xEF\xBB\xBF", "\n\n# nothing yet\n", "date,n1,n2,n3,n4,n5\n"}) {
    const DrawFileResult r = ReadDrawFile(text, DrawFileOptions{});
    EXPECT_EQ(r.fault_count, 0) << text;
    EXPECT_TRUE(r.draws.empty()) << text;
  }
}

TEST(ReadDrawFile, KeepsTheFirstTwentyFaultsByLineAndCountsTheRest) {
  // The order fault of line 2 is found after the lines are read; it still comes first.
  std::string text = "2020-06-16,1,2,3,4,5\n2020-06-12,1,2,3,4,5\n2020-06-19,1,2,3,4,5\n";
  // These 25 lines are numbered 4 to 28, and each has 40 as its one fault, since their shared date
  // keeps the order rising.
  for (int i = 0; i < 25; ++i) text += "2020-06-20,1,2,3,4,40\n";
  const DrawFileResult r = ReadDrawFile(text, DrawFileOptions{});
  ASSERT_EQ(r.faults.size(), 20u);
  // 25 numbers out of range and the fall from June 16 to June 12 make 26.
  EXPECT_EQ(r.fault_count, 26);  // one order fault: most steps rise
  EXPECT_EQ(r.faults.front().line, 2);
  EXPECT_EQ(r.faults.back().line, 22);
  EXPECT_TRUE(r.draws.empty());
}

TEST(ReadDrawFile, StopsOnceMoreDrawsThanAllowedAreSeen) {
  DrawFileOptions options;
  // The limit is inclusive: three draws pass, and the blank line and comment after them do not
  // count.
  options.max_draws = 3;
  const DrawFileResult three = ReadDrawFile("1,2,3,4,5\n1,2,3,4,5\n1,2,3,4,5\n\n# end\n", options);
  EXPECT_FALSE(three.too_many);
  EXPECT_EQ(three.draws.size(), 3u);
  // Two draws a line count as two.
  const DrawFileResult four = ReadDrawFile(
      "Day,A,B\n2020-06-15,1 2 3 4 5,6 7 8 9 10\n2020-06-16,1 2 3 4 5,6 7 8 9 10\n", [] {
        // Built in place because two options are needed and the helper sets only the columns.
        DrawFileOptions o = Numbers({"A", "B"});
        o.max_draws = 3;
        return o;
      }());
  EXPECT_TRUE(four.too_many);
  // Past the limit no draws are handed out, not even the first three.
  EXPECT_TRUE(four.draws.empty());
}

// The heading "Draw" is not enough; the fields below it must be numbers. With Midday and Evening
// the column is ignored, while 7 and 9 under the same heading are draw numbers and reveal that 8
// is missing. The first file also shows that two draws may share a date.
TEST(ReadDrawFile, ADrawColumnOfWordsIsNoDrawNumber) {
  const DrawFileResult r =
      ReadDrawFile("Date,Draw,Numbers\n2020-06-16,Midday,1 2 3 4 5\n2020-06-16,Evening,1 2 3 4 6\n",
                   DrawFileOptions{});
  EXPECT_EQ(r.fault_count, 0);
  EXPECT_EQ(r.shape.draw_number_column, "");
  EXPECT_EQ(r.draws.size(), 2u);
  EXPECT_EQ(ReadDrawFile("Draw,Date,Numbers\n7,2020-06-16,1 2 3 4 5\n9,2020-06-19,1 2 3 4 6\n",
                         DrawFileOptions{})
                .warnings,
            std::vector<std::string>{"draw 8 is missing, between 2020-06-16 and 2020-06-19"});
}

TEST(ReadDrawFile, CountsEveryGapAndKeepsTheFirstTwenty) {
  std::string text = "Draw #,Numbers\n";
  // The numbers run 100, 103 and so on to 187, so each of the 29 steps between the 30 lines skips
  // two draws.
  for (int i = 0; i < 30; ++i) text += std::to_string(100 + 3 * i) + ",1 2 3 4 5\n";
  const DrawFileResult r = ReadDrawFile(text, DrawFileOptions{});
  EXPECT_EQ(r.fault_count, 0);
  EXPECT_EQ(r.warning_count, 29);
  // The list stops at twenty while warning_count goes on, so a caller can tell how many are not
  // shown.
  ASSERT_EQ(r.warnings.size(), 20u);
  EXPECT_EQ(r.warnings.front(), "draws 101 to 102 are missing");
  // Undated draws newest first follow their falling draw numbers.
  const DrawFileResult down =
      ReadDrawFile("Draw #,Numbers\n12,1 2 3 4 6\n10,1 2 3 4 5\n", DrawFileOptions{});
  // With no dates to go by, the fall from 12 to 10 decides the direction.
  EXPECT_TRUE(down.shape.newest_first);
  EXPECT_EQ(down.warnings, std::vector<std::string>{"draw 11 is missing"});
  ASSERT_EQ(down.draws.size(), 2u);
  EXPECT_EQ(down.draws[0].line, 3);
}

// The same file read whole and fed in pieces of every size a read may return, cutting lines,
// a CRLF and the byte order mark apart, reads the same.
TEST(DrawFileReader, ReadsTheSameInAnyPieces) {
  // The text packs the hard spots together: a byte order mark, CRLF line ends, a comment, a line
  // over the limit and a last line without an end. The overlong line also spans many pieces, so
  // its length must be added up across calls.
  const std::string text =
      "\xEF\xBB\xBF"
      "Date,N1,N2,N3,N4,N5\r\n# note\r\n2020-06-16,1,2,3,4,5\r\n" +
      std::string(1500, 'x') + "\r\n2020-06-19,6,7,8,9,10";
  const std::vector<std::string> whole = Describe(ReadDrawFile(text, DrawFileOptions{}));
  // Sizes 1 and 2 split the three-byte mark, and size 1 also parts each CR from its LF.
  for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
    // A new reader for each size, so nothing left from one round can help the next.
    DrawFileReader reader{DrawFileOptions{}};
    // substr shortens the last piece where the text runs out.
    for (std::size_t at = 0; at < text.size(); at += piece) {
      // true means that the reader wants more; no piece of this short text may end the reading.
      ASSERT_TRUE(reader.Feed(std::string_view(text).substr(at, piece)));
    }
    EXPECT_EQ(Describe(reader.Finish()), whole) << piece;
  }
  // Equal descriptions could be equally wrong, so this pins the result itself. The length is 1500,
  // without the CR of the line end.
  EXPECT_EQ(FaultLines(ReadDrawFile(text, DrawFileOptions{})),
            std::vector<std::string>{"4: line is 1500 characters long, more than 1024"});
}

// A file saved with carriage returns alone (old Mac) and files saved as UTF-16 with their
// byte order mark read as the same draws as UTF-8 with LF.
TEST(DrawFileReader, ReadsLoneCarriageReturnsAndUtf16) {
  const std::string lf = "Date,Numbers\n2020-06-16,1 2 3 4 5\n2020-06-19,6 7 8 9 10\n";
  const std::vector<std::string> expected = Describe(ReadDrawFile(lf, DrawFileOptions{}));
  // Makes sure the description compared below is that of two real draws and not of a failed
  // reading.
  ASSERT_EQ(ReadDrawFile(lf, DrawFileOptions{}).draws.size(), 2u);
  std::string cr = lf;
  for (char& c : cr) {
    if (c == '\n') c = '\r';
  }
  EXPECT_EQ(Describe(ReadDrawFile(cr, DrawFileOptions{})), expected);
  std::string le = "\xFF\xFE";
  std::string be = "\xFE\xFF";
  // The text is plain ASCII, so each UTF-16 unit is the character and a zero byte: character first
  // in little-endian, zero first in big-endian.
  for (char c : lf) {
    le += c;
    le += '\0';
    be += '\0';
    be += c;
  }
  for (const std::string& utf16 : {le, be}) {
    const DrawFileResult r = ReadDrawFile(utf16, DrawFileOptions{});
    // The encoding is reported in a field that Describe leaves out, which is why the descriptions
    // can still be equal.
    EXPECT_TRUE(r.utf16);
    EXPECT_EQ(Describe(r), expected);
  }
  // A name beyond the basic plane (a pair of surrogates) comes through as UTF-8.
  std::string named = "\xFF\xFE";
  for (char c : std::string("Date")) named += {c, '\0'};
  // The length is passed because the literal contains a zero byte, where a conversion from a plain
  // C string would stop. The bytes are the units D83D and DE00, low byte first.
  named += std::string("\x3D\xD8\x00\xDE", 4);  // U+1F600
  for (char c : std::string(",N1,N2,N3,N4,N5\n2020-06-16,1,2,3,4,5\n")) named += {c, '\0'};
  const DrawFileResult r = ReadDrawFile(named, DrawFileOptions{});
  EXPECT_EQ(r.draws.size(), 1u);
  // front needs an element, so an empty list has to end the test here.
  ASSERT_FALSE(r.shape.columns_used.empty());
  // The two surrogates must join into one four-byte UTF-8 sequence; converting each alone would
  // give two invalid three-byte ones.
  EXPECT_EQ(r.shape.columns_used.front(), "Date\xF0\x9F\x98\x80");
  // Half a character at the end is named as what it is.
  EXPECT_EQ(FaultLines(ReadDrawFile(le + "x", DrawFileOptions{})),
            std::vector<std::string>{"3: the file is UTF-16 but some of its characters are not"});
}

// A file that holds more lines of draws than a history can is refused from its first lines
// past that: the reader asks for no more, keeps only those lines, and says where it stopped.
TEST(DrawFileReader, StopsAtTheFirstLinePastWhatAHistoryCanHold) {
  DrawFileOptions options;
  options.max_draws = 1000;
  struct Case {
    std::string line;
    bool faults;
  };
  // The limit must hold whether the lines are good or not: a lone "1" has too few numbers and is a
  // fault, the other is a complete draw.
  for (const Case& c : {Case{"1\n", true}, Case{"2020-06-16,1,2,3,4,5\n", false}}) {
    DrawFileReader reader(options);
    std::string piece;
    for (int i = 0; i < 100; ++i) piece += c.line;
    // Counts the pieces after which the reader still wanted more. The bound of 1000 in the loop
    // ends the test if it never says stop.
    int pieces = 0;
    while (reader.Feed(piece) && pieces < 1000) ++pieces;
    EXPECT_EQ(pieces, 10) << c.line;  // the 1,001st line is in the eleventh piece
    const DrawFileResult r = reader.Finish();
    EXPECT_TRUE(r.too_many);
    // Lines count from 1, so this is the first line past the thousand allowed.
    EXPECT_EQ(r.stopped_at_line, 1001);
    EXPECT_TRUE(r.draws.empty());
    // Each line read is one fault, the line that broke the limit included, and the lines after it
    // in the eleventh piece add none.
    EXPECT_EQ(r.fault_count, c.faults ? 1001 : 0);
    EXPECT_EQ(r.faults.size(), c.faults ? 20u : 0u);
  }
  // Lines of nothing but rules count too, at some thousands past the draws.
  DrawFileReader rules(options);
  // Rules hold no draw and no fault, so without a limit of their own a file of them would be read
  // to its end, however long.
  const std::string rule_lines = [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "-----\n";
    return s;
  }();
  int pieces = 0;
  while (rules.Feed(rule_lines) && pieces < 100) ++pieces;
  // The exact stopping point is left open; the reader only has to stop before a hundred thousand
  // such lines.
  EXPECT_LT(pieces, 100);
  EXPECT_GT(rules.Finish().stopped_at_line, 1000);
  // A file of exactly as many lines as draws allowed is read whole.
  std::string full;
  // The counterpart at the limit itself: 1000 draws followed by a blank line and a comment must
  // not set off the stop.
  for (int i = 0; i < 1000; ++i) full += "1,2,3,4,5\n";
  const DrawFileResult exact = ReadDrawFile(full + "\n# end\n", options);
  EXPECT_FALSE(exact.too_many);
  // Zero says that the reader never stopped early; real line numbers start at 1.
  EXPECT_EQ(exact.stopped_at_line, 0);
  EXPECT_EQ(exact.draws.size(), 1000u);
}

// The export of a history comes back draw for draw and date for date, at any size: past
// 2100 the calendar's February 29 too, and a history's own dates, two a day.
TEST(ReadDrawFile, ReadsTheExportBack) {
  const DrawStore two_a_day =
      testing_dates::OwnDatedStore(testing_dates::ScheduleDates({2019, 1, 1}, 600, {2, 5}, 2));
  // The three histories differ in length and in where their dates come from, while the file's form
  // must come out the same for all of them.
  for (const DrawStore& store : {DrawStore::Builtin(), StoreOf(MakeBlock(208, 255)), two_a_day}) {
    const DrawFileResult r = ReadDrawFile(WriteDrawsCsv(store), DrawFileOptions{});
    // The message looks at the first fault only if there is one, since it is there just to explain
    // a failure.
    ASSERT_EQ(r.fault_count, 0) << (r.faults.empty() ? "" : r.faults.front().what);
    // Stops the test on a short result before the loop indexes the draws.
    ASSERT_EQ(static_cast<int>(r.draws.size()), store.TotalDraws());
    EXPECT_EQ(r.shape.separator, "commas");
    EXPECT_EQ(r.shape.date_form, "YYYY-MM-DD");
    EXPECT_FALSE(r.shape.newest_first);
    // Supplies the date expected for each draw from the store itself, so a history with its own
    // dates is checked against those.
    const DrawCalendar calendar(store);
    for (int i = 0; i < store.TotalDraws(); ++i) {
      const FileDraw& d = r.draws[static_cast<std::size_t>(i)];
      ASSERT_EQ(d.draw, store.DrawArchive(i)) << i;
      ASSERT_EQ(IsoText(*d.date), calendar.IsoDate(i)) << i;
      ASSERT_EQ(d.line, i + 2);
    }
  }
}

// A date typed alone reads in every form a file may hold it; an unclear slash date the
// given way round; what is not a day says so.
struct TypedDateCase {
  const char* name;
  const char* text;
  // Used only where a slash date can be read both ways. 16/06/2020 is June 16 even with month
  // first asked for, since there is no month 16.
  DateOrder order;
  // Empty when the text must be refused; then the next field says what the message has to mention.
  std::optional<CivilDate> date;
  const char* error_part;  // a part of the error text when there is no date
};

class TypedDateTest : public ::testing::TestWithParam<TypedDateCase> {};

// Exactly one of date and error may be set, and both branches check it.
TEST_P(TypedDateTest, ReadsTheDayOrSaysWhy) {
  const TypedDateCase& c = GetParam();
  const TypedDate typed = ParseTypedDate(c.text, c.order);
  // Compares the optionals, so a date where none is expected fails as well as a wrong one.
  EXPECT_EQ(typed.date, c.date);
  if (c.date) {
    EXPECT_TRUE(typed.error.empty());
  } else {
    // Only a part is searched for, which leaves the rest of the wording free to change.
    EXPECT_NE(typed.error.find(c.error_part), std::string::npos) << typed.error;
  }
}

constexpr DateOrder kMdy = DateOrder::kMonthFirst;
constexpr DateOrder kDmy = DateOrder::kDayFirst;
constexpr CivilDate kJune16{2020, 6, 16};

// Where the form would be clear anyway, the order given is often the opposite of the text's, to
// show that it is not obeyed blindly. 07/06/2020 appears with both orders and gives July 6 or June
// 7. The refused rows keep three reasons apart: text that is no date, a well-formed day that does
// not exist (February 29, 2019) and a weekday that contradicts its date. A time after the date is
// refused here, though a file's date column may have one.
INSTANTIATE_TEST_SUITE_P(
    Forms, TypedDateTest,
    ::testing::Values(
        TypedDateCase{"Iso", "2020-06-16", kMdy, kJune16, ""},
        TypedDateCase{"IsoWithBlanks", "  2020-06-16 ", kMdy, kJune16, ""},
        TypedDateCase{"SlashMonthFirst", "06/16/2020", kDmy, kJune16, ""},
        TypedDateCase{"SlashDayFirstByItsFields", "16/06/2020", kMdy, kJune16, ""},
        TypedDateCase{"SlashUnclearMonthFirst", "07/06/2020", kMdy, CivilDate{2020, 7, 6}, ""},
        TypedDateCase{"SlashUnclearDayFirst", "07/06/2020", kDmy, CivilDate{2020, 6, 7}, ""},
        TypedDateCase{"Dots", "16.06.2020", kMdy, kJune16, ""},
        TypedDateCase{"MonthName", "Jun 16, 2020", kMdy, kJune16, ""},
        TypedDateCase{"WindowsOwnWords", "Tuesday June 16, 2020", kMdy, kJune16, ""},
        TypedDateCase{"DayMonthName", "16 June 2020", kMdy, kJune16, ""},
        TypedDateCase{"NotADate", "next week", kMdy, std::nullopt, "is not a date"},
        TypedDateCase{"Empty", "", kMdy, std::nullopt, "is not a date"},
        TypedDateCase{"NoSuchDay", "2019-02-29", kMdy, std::nullopt, "not a day of the calendar"},
        TypedDateCase{"WrongWeekday", "Wed June 16, 2020", kMdy, std::nullopt, "is a Tuesday"},
        TypedDateCase{"WithATime", "2020-06-16 12:00", kMdy, std::nullopt, "is not a date"}),
    [](const ::testing::TestParamInfo<TypedDateCase>& info) {
      // GoogleTest wants a string for the suffix, while the table holds plain character pointers.
      return std::string(info.param.name);
    });

TEST(DrawFileReader, AFileWithANulByteIsSaidNotToBeTextAndNothingElse) {
  std::string text = "date,n1,n2,n3,n4,n5\n2020-06-16,1,2,3,4,5\n";
  // The explicit 16 keeps the zero bytes, at which a plain literal would end. Good draws stand
  // before and after the binary bytes, so the test shows that neither is handed out.
  text += std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "garbage\n2020-06-19,1,2,3,4,6\n";
  const DrawFileResult r = ReadDrawFile(text, DrawFileOptions{});
  // The binary lines would also fail as draws; those faults must give way to this single one,
  // which names the real cause.
  ASSERT_EQ(r.fault_count, 1);
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_EQ(r.faults[0].line, 5);  // after the signature's CR LF and LF
  EXPECT_EQ(r.faults[0].what,
            "a NUL byte: this is not a text file (a draw file is text, as lotteries publish it; "
            "UTF-16 needs its byte order mark)");
  EXPECT_TRUE(r.draws.empty());
}

}  // namespace
}  // namespace lk
