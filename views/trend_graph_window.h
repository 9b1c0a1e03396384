// The Trend Graph: a walk that falls one pixel for every draw without the tested number and
// rises 6.8 pixels for every draw with it, from the selected draw for at most 600 draws.
#ifndef LK_VIEWS_TREND_GRAPH_WINDOW_H_
#define LK_VIEWS_TREND_GRAPH_WINDOW_H_

#include <string>
#include <vector>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "raster/geometry.h"
#include "ui/lottery_window.h"

namespace lk {

inline constexpr int kTrendMaxDraws = 600;
// Where the walk starts: its y is the zero level, the graph's zero line.
inline constexpr Point kTrendOrigin{7, 220};

struct TrendGraphResult {
  int draw_count = 0;       // D: draws from the selected one through the last of the limit
  std::string count_text;   // "600  Draws", "1 Draw" or D followed by "  Draws"
  int end_index = 0;        // the last plotted draw
  std::string end_date;     // the end date in the graph form
  std::vector<Point> walk;  // the pen's path: kTrendOrigin, then one point per plotted draw
};

// The walk of `tested_number` over draws `selected_draw`.. (at most 600, none at or past
// `draw_limit` or the archive's end).
TrendGraphResult ComputeTrendGraph(const DrawStore& store, int selected_draw, int draw_limit,
                                   int tested_number);

// The whole view: frame, texts, zero line, the dotted grid with its labels, and the walk.
void PaintTrendGraph(Canvas& dc, const TrendGraphResult& r, const std::string& date_text,
                     int tested_number);

class TrendGraphWindow : public LotteryWindow {
 public:
  TrendGraphWindow(WindowContext& context, LotteryWindow* parent);
  // Recomputes the walk for the cursor and the tested number and paints it.
  void Paint(Canvas& dc) override;
  // A point of the walk: its draw's date and how often the number was drawn up to it.
  std::string TooltipAt(int x, int y) override;
};

}  // namespace lk

#endif  // LK_VIEWS_TREND_GRAPH_WINDOW_H_
