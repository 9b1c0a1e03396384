// Tests of the import plan: what a draw file does to a history before anything is written, on
// the download shape lotteries publish, fresh downloads of the whole history, and the three ways
// of reading dates.
#include "core/history_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/draw_calendar.h"
#include "core/draws_csv.h"
#include "core/number_text.h"
#include "own_dates.h"
#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::SyntheticDraw;

constexpr const char* kWeekdays[] = {"Sun.", "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat."};
constexpr const char* kMonths[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A lottery's text download of `dates` (oldest first in the argument), newest first, with its
// title lines, draw numbers from 1, and the numbers of draw i (SyntheticDraw, or `changed`
// where given) in an order other than ascending, with CRLF line ends.
std::string Download(const std::vector<CivilDate>& dates,
                     const std::vector<std::pair<int, DrawRecord>>& changed = {}) {
  std::string text =
      "Download Winning Numbers from www.example-lottery.com on 6/20/2020 7:42:59 AM for "
      "FANTASY 5\r\n\r\n"
      "Draw #       Draw Date            Number_1    Number_2    Number_3    Number_4    "
      "Number_5\r\n"
      "------  ------------------        --------    --------    --------    --------    "
      "--------\r\n\r\n";
  for (int i = static_cast<int>(dates.size()) - 1; i >= 0; --i) {
    DrawRecord draw = SyntheticDraw(i);
    for (const auto& [index, other] : changed) {
      if (index == i) draw = other;
    }
    const CivilDate& d = dates[static_cast<std::size_t>(i)];
    char date[32];
    std::snprintf(date, sizeof date, "%s %s %d, %d", kWeekdays[WeekdayOf(d)], kMonths[d.month],
                  d.day, d.year);
    char line[160];
    // Drawn order: the largest first.
    std::snprintf(line, sizeof line, "%-6d   %-18s        %-8d    %-8d    %-8d    %-8d    %d\r\n",
                  i + 1, date, draw.At(5), draw.At(3), draw.At(1), draw.At(4), draw.At(2));
    text += line;
  }
  return text;
}

std::vector<CivilDate> Daily(int count) {
  return testing_dates::ScheduleDates({2019, 6, 1}, count, testing_dates::kDaily);
}

ImportRequest Request(bool replace, DateHandling dates) {
  ImportRequest r;
  r.replace = replace;
  r.dates = dates;
  return r;
}

std::string FaultsText(const ImportPlan& plan) {
  std::string s;
  for (const DrawFileFault& f : plan.faults) s += std::to_string(f.line) + ": " + f.what + "\n";
  return s + plan.refusal;
}

TEST(PlanImport, ADownloadWithItsOwnDatesBecomesAHistoryThatKeepsThem) {
  const std::vector<CivilDate> dates = Daily(300);
  const ImportPlan plan =
      PlanImport(DrawStore::Builtin(), Download(dates), Request(true, DateHandling::kOwn));
  ASSERT_TRUE(plan.result) << FaultsText(plan);
  EXPECT_TRUE(plan.read.shape.newest_first);
  EXPECT_EQ(plan.read.shape.separator, "fixed-width columns");
  EXPECT_EQ(plan.added, 300);
  EXPECT_TRUE(plan.own_dates);
  EXPECT_EQ(plan.result->OwnDates(), dates);
  EXPECT_EQ(plan.result->DrawArchive(17), SyntheticDraw(17));
  EXPECT_EQ(plan.off_calendar_line, 305);  // the oldest draw, on the last line, starts it
}

TEST(PlanImport, TheCalendarsDatesAreCheckedAndKeptAsTheCalendars) {
  // The same download on the calendar's dates: the history follows the calendar.
  std::vector<CivilDate> calendar;
  for (int i = 0; i < 300; ++i) {
    const DrawDay d = DrawDate(i);
    calendar.push_back({d.year, d.month, d.day});
  }
  for (const DateHandling dates :
       {DateHandling::kCalendar, DateHandling::kOwn, DateHandling::kAuto}) {
    const ImportPlan plan =
        PlanImport(DrawStore::Builtin(), Download(calendar), Request(true, dates));
    ASSERT_TRUE(plan.result) << FaultsText(plan);
    EXPECT_FALSE(plan.own_dates);
    EXPECT_EQ(plan.off_calendar_line, 0);
  }
  // Daily dates are faulted by the calendar, each line, and say so.
  const ImportPlan daily = PlanImport(DrawStore::Builtin(), Download(Daily(300)),
                                      Request(true, DateHandling::kCalendar));
  EXPECT_FALSE(daily.result);
  EXPECT_TRUE(daily.date_faults);
  EXPECT_EQ(daily.fault_count, 300);
  ASSERT_EQ(daily.faults.size(), 20u);
  EXPECT_EQ(daily.faults[0].line, 6);
  EXPECT_EQ(daily.faults[0].what,
            "dated 2020-03-26, but draw index 299 falls on Tuesday 1994-04-05");
  // Ignored, they are dated by the calendar.
  const ImportPlan ignored =
      PlanImport(DrawStore::Builtin(), Download(Daily(300)), Request(true, DateHandling::kIgnore));
  ASSERT_TRUE(ignored.result);
  EXPECT_FALSE(ignored.own_dates);
}

TEST(PlanImport, AFreshDownloadOfTheWholeHistoryAddsOnlyTheNewDraws) {
  const std::vector<CivilDate> all = Daily(310);
  const std::vector<CivilDate> older(all.begin(), all.begin() + 300);
  const ImportPlan first =
      PlanImport(DrawStore::Builtin(), Download(older), Request(true, DateHandling::kOwn));
  ASSERT_TRUE(first.result);
  // A week later: the whole history again, ten draws more. No option is needed for an update
  // of a history that keeps its own dates.
  const ImportPlan update =
      PlanImport(*first.result, Download(all), Request(false, DateHandling::kCalendar));
  ASSERT_TRUE(update.result) << FaultsText(update);
  EXPECT_EQ(update.already_held, 300);
  EXPECT_EQ(update.added, 10);
  EXPECT_EQ(update.first_new, 300);
  EXPECT_EQ(update.result->OwnDates(), all);
  EXPECT_EQ(update.result->DrawArchive(309), SyntheticDraw(309));
  // The same download again adds nothing.
  const ImportPlan again =
      PlanImport(*update.result, Download(all), Request(false, DateHandling::kCalendar));
  ASSERT_TRUE(again.result);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.already_held, 310);
}

// Where dates cannot tell (an undated file, or dates ignored), an update that begins with the
// history's newest draws in order passes over as many as it repeats; a whole repeat is refused.
TEST(PlanImport, AnUndatedUpdateRepeatingTheNewestDrawsPassesOverThem) {
  const DrawStore builtin = DrawStore::Builtin();
  const int total = builtin.TotalDraws();
  auto undated = [&](int from, int to, const std::vector<DrawRecord>& more = {}) {
    std::string csv;
    auto add = [&csv](const DrawRecord& d) {
      for (int j = 1; j <= 5; ++j) csv += (j > 1 ? "," : "") + std::to_string(d.At(j));
      csv += "\n";
    };
    for (int i = from; i < to; ++i) add(builtin.DrawArchive(i));
    for (const DrawRecord& d : more) add(d);
    return csv;
  };
  const std::vector<DrawRecord> fresh = {testing_blocks::Draw(1, 2, 3, 4, 5),
                                         testing_blocks::Draw(6, 7, 8, 9, 10)};
  struct Case {
    std::string csv;
    DateHandling dates;
    int held;
    int added;
  };
  const std::string dated_export = WriteDrawsCsv(builtin);
  for (const Case& c : {
           Case{undated(0, total, fresh), DateHandling::kCalendar, total, 2},
           Case{undated(total - 10, total, fresh), DateHandling::kCalendar, 10, 2},
           Case{undated(0, 0, fresh), DateHandling::kCalendar, 0, 2},
           // Draws of the middle of the history are not its newest: nothing tells them held.
           Case{undated(100, 110), DateHandling::kCalendar, 0, 10},
           Case{dated_export, DateHandling::kIgnore, total, 0},
           Case{undated(0, total), DateHandling::kCalendar, total, 0},
       }) {
    const ImportPlan plan = PlanImport(builtin, c.csv, Request(false, c.dates));
    EXPECT_EQ(plan.already_held, c.held);
    if (c.added == 0) {
      EXPECT_FALSE(plan.result);
      EXPECT_EQ(plan.refusal, "already held: its " + GroupedNumber(c.held) +
                                  " draws are the history's newest, in the same order; nothing "
                                  "to add");
      continue;
    }
    ASSERT_TRUE(plan.result) << FaultsText(plan) << plan.refusal;
    EXPECT_EQ(plan.added, c.added);
    EXPECT_EQ(plan.result->TotalDraws(), total + c.added);
    for (int i = 0; i < c.added; ++i) {
      EXPECT_EQ(plan.result->DrawArchive(total + i),
                c.added == 2 ? fresh[static_cast<std::size_t>(i)] : builtin.DrawArchive(100 + i));
    }
  }
  // A repeat that starts again inside itself (the same draw twice at the end) still finds it.
  const DrawRecord last = builtin.DrawArchive(total - 1);
  DrawStore twice = builtin;
  ASSERT_FALSE(twice.AppendDraw(last, std::nullopt));
  std::string csv = undated(total - 1, total) + undated(total - 1, total, fresh);
  const ImportPlan plan = PlanImport(twice, csv, Request(false, DateHandling::kCalendar));
  EXPECT_EQ(plan.already_held, 2);
  EXPECT_EQ(plan.added, 2);
}

TEST(PlanImport, AStoredDrawTheDownloadChangesIsAFaultNamingBoth) {
  const std::vector<CivilDate> all = Daily(305);
  const std::vector<CivilDate> older(all.begin(), all.begin() + 300);
  const ImportPlan first =
      PlanImport(DrawStore::Builtin(), Download(older), Request(true, DateHandling::kOwn));
  ASSERT_TRUE(first.result);
  const DrawRecord other = testing_blocks::Draw(1, 2, 3, 4, 5);
  const ImportPlan update =
      PlanImport(*first.result, Download(all, {{250, other}}), Request(false, DateHandling::kOwn));
  EXPECT_FALSE(update.result);
  ASSERT_EQ(update.fault_count, 1);
  EXPECT_EQ(update.faults[0].line, 6 + 305 - 1 - 250);
  EXPECT_EQ(
      update.faults[0].what, "dated 2020-02-06, where the history holds " + [] {
        std::string s;
        for (int j = 1; j <= 5; ++j) {
          if (j > 1) s += ' ';
          s += std::to_string(SyntheticDraw(250).At(j));
        }
        return s;
      }() + ", not 1 2 3 4 5");
}

TEST(PlanImport, TheEveningDrawOfTheNewestDayIsNew) {
  // Two a day; the history's newest day holds only the midday draw.
  std::vector<CivilDate> all =
      testing_dates::ScheduleDates({2020, 1, 1}, 300, testing_dates::kDaily, 2);
  std::vector<CivilDate> older(all.begin(), all.end() - 1);
  const DrawStore stored = testing_dates::OwnDatedStore(older);
  std::string csv = "date,n1,n2,n3,n4,n5\n";
  for (std::size_t i = 0; i < all.size(); ++i) {
    csv += IsoText(all[i]);
    for (int j = 1; j <= 5; ++j)
      csv += "," + std::to_string(SyntheticDraw(static_cast<int>(i)).At(j));
    csv += "\n";
  }
  const ImportPlan update = PlanImport(stored, csv, Request(false, DateHandling::kOwn));
  ASSERT_TRUE(update.result) << FaultsText(update);
  EXPECT_EQ(update.added, 1);
  EXPECT_EQ(update.already_held, 299);
  EXPECT_EQ(update.result->OwnDates().back(), all.back());
}

TEST(PlanImport, AnUpdateOfAHistoryWithItsOwnDatesNeedsDates) {
  const DrawStore stored = testing_dates::DailyStore(300);
  const ImportPlan undated = PlanImport(stored, "1,2,3,4,5\n", Request(false, DateHandling::kOwn));
  EXPECT_FALSE(undated.result);
  EXPECT_EQ(undated.refusal,
            "the history keeps each draw's own date, so the draws added need theirs");
  const ImportPlan ignored =
      PlanImport(stored, "2020-06-17,1,2,3,4,5\n", Request(false, DateHandling::kIgnore));
  EXPECT_FALSE(ignored.result);
  // A calendar history given draws off the calendar, kept as dated by kAuto, keeps the calendar
  // dates of its stored draws as their own.
  const ImportPlan converted = PlanImport(DrawStore::Builtin(), "2020-06-17,1,2,3,4,5\n",
                                          Request(false, DateHandling::kAuto));
  ASSERT_TRUE(converted.result) << FaultsText(converted);
  EXPECT_TRUE(converted.own_dates);
  EXPECT_EQ(converted.off_calendar_line, 1);
  EXPECT_EQ(IsoText(converted.result->OwnDates()[601]), "1997-02-25");
  EXPECT_EQ(IsoText(converted.result->OwnDates()[602]), "2020-06-17");
}

}  // namespace
}  // namespace lk
