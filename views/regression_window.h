// RegressionWindow (AppState::kRegression): least-squares fits of the tested number's 0/1 drawing
// series over the five nested recent windows, with their texts and lines.
#ifndef LK_VIEWS_REGRESSION_WINDOW_H_
#define LK_VIEWS_REGRESSION_WINDOW_H_

#include <array>
#include <string>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "raster/geometry.h"
#include "ui/lottery_window.h"

namespace lk {

// Fixed-point text of `x` with `d` decimals, rounded half away from zero; a negative value
// that rounds to zero keeps its sign ("-0.0000"). No leading blanks. A value that is not
// finite gives "--.---".
std::string RealText(double x, int d);

// `text` with blanks put in front until it is `min_length` long, then cut to `count`.
std::string FixedField(std::string text, int min_length, int count);

// The fit of one window and the texts and line end points its row shows.
struct WindowFit {
  int first_row = 0;  // first RecentDraws row
  int size = 0;       // draws in the window
  double x_mean = 0, y_mean = 0;
  double Sxy = 0, Sxx = 0, Syy = 0;
  double slope = 0, intercept = 0;
  double covariance = 0, sx = 0, sy = 0;
  bool has_correlation = false;
  double correlation = 0;    // only when has_correlation
  double fitted_newest = 0;  // fitted value at the newest draw
  double factor = 0;
  double frequency = 0;
  // The values' texts, before the fields widen them.
  std::string factor_text, correlation_text, percent_text, frequency_text;
  // Exactly the characters drawn in the four fields.
  std::string factor_field, correlation_field, percent_field, frequency_field;
  Point line_from, line_to;
};

struct RegressionResult {
  int tested_number = 0;
  std::array<int, kRingSlots + 1> DrawnFlags{};  // [1..208]
  std::array<WindowFit, 6> fits{};               // [1..5]
};

// Flags the rows 1..208 holding `tested_number` and fits the five windows.
RegressionResult ComputeRegression(const RecentDrawTable& recent, int tested_number);

// The colour of window w's row and line (w = 1..5).
Color RegressionColor(int w);

// Draws the whole view for `r`.
void PaintRegression(Canvas& dc, const RegressionResult& r);

class RegressionWindow : public LotteryWindow {
 public:
  RegressionWindow(WindowContext& context, LotteryWindow* parent);
  // Refits the tested number over RecentDraws and draws the chart.
  void Paint(Canvas& dc) override;
  // A window's row: its draws, dates and exact figures; a draw's place: its date and whether
  // the tested number was drawn.
  std::string TooltipAt(int x, int y) override;
};

}  // namespace lk

#endif  // LK_VIEWS_REGRESSION_WINDOW_H_
