// One rule for how a draw file is dated, in lottery-history import and in the analyzer's
// preview alike: a file whose first draw is not the calendar's draw at its place is another
// game's and keeps its dates; one that follows the calendar and leaves it later is refused
// at that line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/history_command.h"
#include "core/draw_calendar.h"
#include "core/draws_csv.h"
#include "core/history_import.h"
#include "own_dates.h"
#include "qt/draws_dialogs.h"
#include "qt/native_path.h"

namespace lk {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A daily game's history as a lottery publishes it: a title, fixed-width columns, the newest
// draw first, dates as "Tue. Jun 16, 2020".
std::string DailyDownload(const DrawStore& store) {
  constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  constexpr std::array<const char*, 13> kMonths = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string text =
      "Winning Numbers for FANTASY 5\r\n\r\n"
      "Draw #   Draw Date            Number_1  Number_2  Number_3  Number_4  Number_5\r\n"
      "------   ------------------   --------  --------  --------  --------  --------\r\n";
  const DrawCalendar calendar(store);
  for (int i = store.TotalDraws() - 1; i >= 0; --i) {
    const CivilDate day = calendar.Day(i);
    const auto& n = store.DrawArchive(i).numbers;
    char line[160];
    std::snprintf(line, sizeof line,
                  "%-6d   %s. %s %d, %d        %d        %d        %d        %d        %d\r\n",
                  1000 + i, kDays[static_cast<std::size_t>(WeekdayOf(day))],
                  kMonths[static_cast<std::size_t>(day.month)], day.day, day.year, n[0], n[1], n[2],
                  n[3], n[4]);
    text += line;
  }
  return text;
}

struct DatingCase {
  const char* name;
  int exit;           // lottery-history import's status
  bool importable;    // the preview offers "Import"
  const char* note;   // the one line both give; "" none
  const char* fault;  // a fault both name; "" none
};

class DatingRule : public ::testing::TestWithParam<DatingCase> {
 protected:
  DatingRule() {
    io_.in = &in_;
    io_.out = &out_;
    io_.err = &err_;
    io_.data_dir = dir_.filePath("data");
  }

  std::string FileText(const std::string& name) {
    if (name == "daily_download") return DailyDownload(testing_dates::DailyStore(400));
    std::string csv = WriteDrawsCsv(DrawStore::Builtin());
    if (name == "calendar_with_a_typo") {
      // Draw index 194 (line 196) falls on 1993-04-02; typed one day late.
      const std::size_t at = csv.find("1993-04-02,");
      EXPECT_NE(at, std::string::npos);
      csv.replace(at, 10, "1993-04-03");
    }
    return csv;
  }

  QTemporaryDir dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  CommandIo io_;
};

TEST_P(DatingRule, TheCommandAndThePreviewDecideAlike) {
  const DatingCase& c = GetParam();
  const std::string text = FileText(c.name);
  const QString path = dir_.filePath(QString::fromUtf8(c.name) + ".txt");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }
  const std::string shown = ShownPath(path);
  const int status = RunHistoryCommand(
      {"lottery-history", "import", shown, "--file", ShownPath(dir_.filePath("h.dat"))}, io_);
  EXPECT_EQ(status, c.exit) << err_.str();
  const std::string said = out_.str() + err_.str();

  ImportRequest request;
  request.dates = DateHandling::kAuto;  // what the analyzer's menu asks for
  const ImportPlan plan = PlanImport(DrawStore::Builtin(), text, request);
  const ImportPreviewContent preview = DescribeImport(plan, path, true, DrawStore::Builtin());
  EXPECT_EQ(preview.importable, c.importable);
  QString dates;
  for (const auto& [label, value] : preview.rows) {
    if (label == QStringLiteral("Dates:")) dates = value;
  }

  if (std::string(c.note).empty()) {
    EXPECT_TRUE(plan.dates_note.empty()) << plan.dates_note;
  } else {
    EXPECT_TRUE(Contains(plan.dates_note, c.note)) << plan.dates_note;
    EXPECT_TRUE(Contains(said, plan.dates_note)) << said;
    EXPECT_EQ(dates.toStdString(), plan.dates_note);
    // One line each: the note is said once.
    EXPECT_EQ(said.find(plan.dates_note), said.rfind(plan.dates_note));
  }
  if (std::string(c.fault).empty()) {
    EXPECT_EQ(plan.fault_count, 0);
  } else {
    EXPECT_EQ(plan.fault_count, 1);
    EXPECT_TRUE(Contains(said, shown + ":" + c.fault)) << said;
    ASSERT_EQ(preview.faults.size(), 1);
    EXPECT_TRUE(Contains(preview.faults[0].toStdString(), c.fault))
        << preview.faults[0].toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DatingRule,
    ::testing::Values(
        DatingCase{"daily_download", 0, true,
                   "the first draw, dated Tuesday 2019-05-14, is not the Tuesday/Friday "
                   "calendar's draw at its place (Friday 1991-05-24): another game's history, so "
                   "the draws keep their own dates",
                   ""},
        DatingCase{"calendar_history", 0, true, "", ""},
        DatingCase{"calendar_with_a_typo", 1, false,
                   "the dates follow the Tuesday/Friday calendar from the first draw and leave "
                   "it at line 196: likelier a typing error",
                   "196: dated 1993-04-03, but draw index 194 falls on Friday 1993-04-02"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
