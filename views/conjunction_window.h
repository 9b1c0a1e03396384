// ConjunctionWindow (AppState::kConjunction): how often each number was drawn together with the
// tested number in one of the five recent draws windows; a click on a number's strip tests it.
#ifndef LK_VIEWS_CONJUNCTION_WINDOW_H_
#define LK_VIEWS_CONJUNCTION_WINDOW_H_

#include <array>
#include <string>
#include <vector>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/lottery_window.h"
#include "views/count_chart.h"

namespace lk {

// The chart of the partners' counts; the tested number's bar is not drawn.
struct ConjunctionResult : CountChartScale {
  int tested_number = 0;
  int draws_to_test = 0;
  NumberCounts PartnerCounts{};  // [1..39]; the tested number's own entry is 0
  int drawn = 0;                 // draws of the window holding the tested number
};

// Counts the partners of `tested_number` over the RecentDraws rows of ring window
// `draws_to_test`; any other selector counts no draw. Entries outside 1..39 are not counted.
ConjunctionResult ComputeConjunction(const RecentDrawTable& recent, int tested_number,
                                     int draws_to_test);

// A stored click x that selects nothing.
inline constexpr int kNoConjunctionClick = 1000;

// The number whose strip holds a stored click x, or 0 when the click selects nothing.
int ConjunctionSelection(int click_x);

// True when a left press at (x, y) falls in the selection area.
bool InConjunctionArea(int x, int y);

// Draws the whole view for `r`.
void PaintConjunction(Canvas& dc, const ConjunctionResult& r);

class ConjunctionWindow : public LotteryWindow {
 public:
  ConjunctionWindow(WindowContext& context, LotteryWindow* parent);
  // Recounts for the tested number and draws the chart.
  void Paint(Canvas& dc) override;
  // A click in the selection area stores its x, tests the clicked number and repaints; any
  // other click only forgets the stored x.
  void OnLeftButtonDown(int x, int y) override;
  // A number's bar: how often it was drawn together with the tested number.
  std::string TooltipAt(int x, int y) override;
  // The x of the last click in the selection area; kNoConjunctionClick when none stands.
  int ClickX() const { return click_x_; }

 private:
  int click_x_ = kNoConjunctionClick;
};

}  // namespace lk

#endif  // LK_VIEWS_CONJUNCTION_WINDOW_H_
