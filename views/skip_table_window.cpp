#include "views/skip_table_window.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/command_ids.h"

namespace lk {

int SkipStretch(int draws_to_test, int total_draws) {
  switch (draws_to_test) {
    case 2:
      return 104;
    case 3:
      return 52;
    case 4:
      return 26;
    case 5:
      return 13;
    case 6:
      return total_draws;
  }
  return 208;
}

SkipCountTable CountSkips(std::span<const DrawRecord> archive, int tested_number, int n) {
  std::vector<int> occurrences;
  for (std::size_t i = 0; i < archive.size(); ++i) {
    if (archive[i].Contains(tested_number)) occurrences.push_back(static_cast<int>(i));
  }
  return CountSkips(occurrences, static_cast<int>(archive.size()), n);
}

SkipCountTable CountSkips(std::span<const int> occurrences, int total_draws, int n) {
  SkipCountTable counts{};
  const int last = total_draws - 1;
  auto count_run = [&counts](int run) { ++counts[static_cast<std::size_t>(run < 99 ? run : 99)]; };
  // Only the runs ending at an occurrence within the last n draws count; the first of them
  // starts just after the occurrence before it.
  auto it = std::upper_bound(occurrences.begin(), occurrences.end(), last - n);
  int prev = it == occurrences.begin() ? 0 : *(it - 1) + 1;  // just after the previous one
  for (; it != occurrences.end(); ++it) {
    count_run(*it - prev);
    prev = *it + 1;
  }
  // The draws since the last occurrence count for every stretch, however far back it began.
  if (prev < last + 1) count_run(last + 1 - prev);
  return counts;
}

SkipTableResult ComputeSkipTable(std::span<const DrawRecord> archive, int tested_number,
                                 int draws_to_test) {
  SkipTableResult r;
  r.tested_number = tested_number;
  r.draws_to_test = draws_to_test;
  r.total_draws = static_cast<int>(archive.size());
  r.SkipCounts = CountSkips(archive, tested_number, SkipStretch(draws_to_test, r.total_draws));
  return r;
}

SkipTableResult ComputeSkipTable(const DrawStore& store, int tested_number, int draws_to_test) {
  SkipTableResult r;
  r.tested_number = tested_number;
  r.draws_to_test = draws_to_test;
  r.total_draws = store.TotalDraws();
  r.SkipCounts = CountSkips(store.Occurrences(tested_number), r.total_draws,
                            SkipStretch(draws_to_test, r.total_draws));
  return r;
}

std::string SkipTableTitle(int draws_to_test) {
  // The spaces cover the longer titles that may stand there from an earlier choice.
  switch (draws_to_test) {
    case 2:
      return "        Past 104 Draws                  ";
    case 3:
      return "         Past 52 Draws                   ";
    case 4:
      return "         Past 26 Draws                   ";
    case 5:
      return "         Past 13 Draws                   ";
    case 6:
      return "  Draws since May 24, 1991";
  }
  return "        Past 208 Draws                  ";
}

void PaintSkipTableStatic(Canvas& dc) {
  dc.SetBkColor(colors::kLightGrey);
  DrawFrame(dc, {1, 1}, {636, 438}, SolidPen(3, colors::kRed));
  // Our canvas keeps its text colour between paints; the headings want a fresh context's black.
  dc.SetTextColor(colors::kBlack);
  for (int k = 0; k <= 9; ++k) {
    dc.TextOut(40 * k + 156, 40, NumText(k, 1), 1);
    if (k == 0) continue;
    dc.TextOut(111, 30 * k + 70, NumText(10 * k, 2), 2);
    DrawLine(dc, {102, 30 * k + 63}, {536, 30 * k + 63}, SolidPen(2, colors::kBlue));
    DrawLine(dc, {40 * k + 139, 36}, {40 * k + 139, 360}, SolidPen(2, colors::kBlue));
  }
  DrawLine(dc, {98, 32}, {539, 32}, SolidPen(5, colors::kRed));
  DrawLine(dc, {98, 62}, {539, 62}, SolidPen(5, colors::kRed));
  DrawLine(dc, {98, 363}, {539, 363}, SolidPen(5, colors::kRed));
  DrawLine(dc, {98, 35}, {98, 363}, SolidPen(5, colors::kRed));
  DrawLine(dc, {138, 35}, {138, 363}, SolidPen(5, colors::kRed));
  DrawLine(dc, {539, 35}, {539, 363}, SolidPen(5, colors::kRed));
  dc.SetTextColor(colors::kNavy);
  dc.TextOut(500, 7, "Tested Number:", 14);
}

void PaintSkipTable(Canvas& dc, const SkipTableResult& r) {
  dc.SetBkColor(colors::kLightGrey);
  dc.SetTextColor(colors::kYellow);
  dc.TextOut(610, 7, NumText(r.tested_number, 2) + "  ", 4);

  dc.SetTextColor(colors::kPurple);
  for (int row = 0; row <= 9; ++row) {
    for (int col = 0; col <= 9; ++col) {
      const int x = 40 * col + 147;
      DrawBox(dc, {x, 30 * row + 73, 40 * col + 172, 30 * row + 83},
              SolidPen(1, colors::kLightGrey));
      const int count = r.SkipCounts[static_cast<std::size_t>(10 * row + col)];
      if (count <= 0) continue;
      // A count of 1000 or more keeps all its digits rather than losing the last one.
      const std::string text = NumText(count, 3);
      dc.TextOut(x, 30 * row + 70, text, static_cast<int>(text.size()));
    }
  }

  dc.SetTextColor(colors::kBlue);
  dc.TextOut(200, 7, "          ", 10);
  const std::string title = SkipTableTitle(r.draws_to_test);
  dc.TextOut(240, 7, title, static_cast<int>(title.size()));
  if (r.draws_to_test == 6) {
    dc.SetTextColor(colors::kYellow);
    const std::string total = std::to_string(r.total_draws);
    dc.TextOut(200, 7, total, static_cast<int>(total.size()));
  }
}

SkipTableWindow::SkipTableWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 9;
  AddButton({1015, "Number DN", 7, 395, 208, 40});
  AddButton({1016, "Number UP", 215, 395, 208, 40});
  AddButton({1013, "Exit", 423, 395, 209, 40});
  SetMenu("MENU9");
  State().DrawsToTest = 1;
}

void SkipTableWindow::Paint(Canvas& dc) {
  dc.DrawFixedPart([](Canvas& fixed, int) { PaintSkipTableStatic(fixed); }, 0);
  SkipTableRedraw(dc);
}

void SkipTableWindow::InternalRedraw(int command) {
  if (command != cm_SkipTableUpdate) return;
  Canvas& dc = BeginRedraw();
  SkipTableRedraw(dc);
  EndRedraw();
}

void SkipTableWindow::SkipTableRedraw(Canvas& dc) {
  const ProgramState& state = State();
  PaintSkipTable(dc, ComputeSkipTable(state.store, state.TestedNumber, state.DrawsToTest));
}

}  // namespace lk
