// OverdueWindow (AppState::kOverdue): every number rated 0 ('HOT') to 10 ('COLD') by how far its
// drawing frequency in five age blocks of the last 208 draws falls short, newer blocks
// weighing more.
#ifndef LK_VIEWS_OVERDUE_WINDOW_H_
#define LK_VIEWS_OVERDUE_WINDOW_H_

#include <array>
#include <string>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/lottery_window.h"
#include "views/count_chart.h"

namespace lk {

struct OverdueResult {
  PerNumber<double> OverdueRatings{};  // [1..39], after the shift: the hottest rates 0
  double min = 0;
  double max = -200;
  int scale = 1;  // pixels per rating unit, at least 1
  double bar_factor = 0.25;
  PerNumber<int> height{};  // [1..39] bar heights in pixels, multiples of 4
  ChartBars bars{};         // [1..39], a leader over every bar above the base line
};

// Rates the numbers of RecentDraws rows 1..208. Entries outside 1..39 are not counted.
OverdueResult ComputeOverdue(const RecentDrawTable& recent);

// Draws the whole view for `r`.
void PaintOverdue(Canvas& dc, const OverdueResult& r);

class OverdueWindow : public LotteryWindow {
 public:
  OverdueWindow(WindowContext& context, LotteryWindow* parent);
  // Rates RecentDraws again and draws the chart.
  void Paint(Canvas& dc) override;
  // A number's bar: its exact rating.
  std::string TooltipAt(int x, int y) override;
};

}  // namespace lk

#endif  // LK_VIEWS_OVERDUE_WINDOW_H_
