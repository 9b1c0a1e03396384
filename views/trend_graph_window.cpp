#include "views/trend_graph_window.h"

#include <algorithm>
#include <utility>

#include "core/draw_calendar.h"

namespace lk {

TrendGraphResult ComputeTrendGraph(const DrawStore& store, int selected_draw, int draw_limit,
                                   int tested_number) {
  TrendGraphResult r;
  r.draw_count = draw_limit - selected_draw;
  if (r.draw_count > kTrendMaxDraws) {
    r.count_text = "600  Draws";
  } else if (r.draw_count == 1) {
    r.count_text = "1 Draw";
  } else {
    r.count_text = std::to_string(r.draw_count) + "  Draws";
  }
  r.end_index = r.draw_count > kTrendMaxDraws ? selected_draw + kTrendMaxDraws - 1 : draw_limit - 1;
  r.end_date = GraphDateText(std::max(0, r.end_index));

  // The level is kept in tenths of a pixel: summing 6.8 in binary floating point drifts
  // below whole values (220 + 16 - 5 x 6.8 came out as 201.99...), moving points a pixel.
  const int limit = std::min(draw_limit, store.TotalDraws());
  int tenths = 2200;
  int x = 7;
  r.walk.push_back({x, 220});
  for (int i = std::max(0, selected_draw); i < selected_draw + kTrendMaxDraws && i < limit; ++i) {
    ++x;
    tenths += store.DrawArchive(i).Contains(tested_number) ? -68 : 10;
    const double TrendLevel = tenths / 10.0;
    r.walk.push_back({x, static_cast<int>(TrendLevel)});
  }
  return r;
}

namespace {

// The frame, headings, zero line and the dotted grid with its labels. The grid and its labels
// lie below y 50, the texts that change above y 37, so drawing the grid first shows the same.
void PaintTrendGraphBase(Canvas& dc, int /*unused*/) {
  DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, colors::kRed));

  dc.SetTextColor(colors::kNavy);
  dc.TextOut(500, 5, "Tested Number:");
  dc.TextOut(94, 5, "From:");
  dc.TextOut(111, 20, "To:");

  dc.SetTextColor(colors::kBlue);
  DrawLine(dc, {10, 220}, {610, 220}, SolidPen(1, colors::kBlue));
  dc.TextOut(624, 212, "0");

  for (int k = 1; k <= 9; ++k) {
    DrawLine(dc, {8, 220 + 18 * k}, {610, 220 + 18 * k}, DottedPen(1, colors::kYellow));
    DrawLine(dc, {8, 220 - 18 * k}, {610, 220 - 18 * k}, DottedPen(1, colors::kYellow));
    const std::string k_field = NumText(k, 2);
    dc.TextOut(613, 212 - 18 * k, std::string("+").append(k_field));
    dc.TextOut(616, 212 + 18 * k, std::string("-").append(k_field));
  }
}

}  // namespace

void PaintTrendGraph(Canvas& dc, const TrendGraphResult& r, const std::string& date_text,
                     int tested_number) {
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart(PaintTrendGraphBase, 0);

  dc.SetTextColor(colors::kPurple);
  dc.TextOut(10, 5, r.count_text);
  dc.TextOut(140, 5, date_text);
  dc.TextOut(140, 20, r.end_date);

  dc.SetTextColor(colors::kBlue);
  dc.TextOut(610, 5, NumText(tested_number, 2));

  // One connected polyline with its own pen, so the wide segments join without gaps.
  const Pen old = dc.SelectPen({PenStyle::kSolid, 4, colors::kRed});
  dc.MoveTo(r.walk.front().x, r.walk.front().y);
  for (std::size_t i = 1; i < r.walk.size(); ++i) dc.LineTo(r.walk[i].x, r.walk[i].y);
  dc.SelectPen(old);
}

TrendGraphWindow::TrendGraphWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 12;
  AddButton({1015, "Number DN", 7, 395, 208, 40});
  AddButton({1016, "Number UP", 215, 395, 208, 40});
  AddButton({1017, "Exit", 423, 395, 209, 40});
  SetMenu("MENU_2");
}

void TrendGraphWindow::Paint(Canvas& dc) {
  const ProgramState& state = State();
  const TrendGraphResult r = ComputeTrendGraph(state.store, state.cursor.SelectedDraw,
                                               state.cursor.DrawLimit, state.TestedNumber);
  PaintTrendGraph(dc, r, state.DateText, state.TestedNumber);
}

}  // namespace lk
