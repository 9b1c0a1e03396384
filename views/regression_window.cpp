#include "views/regression_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "views/frequency_window.h"

namespace lk {
namespace {

// Enough decimals to hold any double's expansion exactly, so no rounding happens before ours.
constexpr int kExactDecimals = 1075;
constexpr int kMaxDecimals = 100;

// Trunc for values the fits give; anything beyond int range is pinned instead of undefined.
int TruncToInt(double v) {
  if (!(v == v)) return 0;
  const double t = std::trunc(std::clamp(v, -1e9, 1e9));
  return static_cast<int>(t);
}

std::string Widened(std::string text, int min_length) {
  if (static_cast<int>(text.size()) < min_length) {
    text.insert(0, static_cast<std::size_t>(min_length) - text.size(), ' ');
  }
  return text;
}

WindowFit FitWindow(const std::array<int, 209>& flags, int w) {
  WindowFit f;
  f.s = WindowStarts[w];
  f.n = WindowSizes[w];
  const int s = f.s;
  const int n = f.n;

  double sum_k = 0;
  for (int k = 1; k <= n; ++k) sum_k += k;
  f.x_mean = sum_k / n;
  double sum_y = 0;
  for (int i = s; i <= 208; ++i) sum_y += flags[i];
  f.y_mean = sum_y / n;

  for (int i = s; i <= 208; ++i) {
    const double k = i - s + 1;
    const double y = flags[i];
    f.Sxy = f.Sxy + (k - f.x_mean) * (y - f.y_mean);
    f.Sxx = f.Sxx + (k - f.x_mean) * (k - f.x_mean);
    f.Syy = f.Syy + (y - f.y_mean) * (y - f.y_mean);
  }
  f.b = f.Sxy / f.Sxx;
  f.a = f.y_mean - f.b * f.x_mean;
  f.covariance = f.Sxy / n;
  f.sx = std::sqrt(f.Sxx / n);
  f.sy = std::sqrt(f.Syy / n);
  if (f.sx != 0 && f.sy != 0) {
    f.r_defined = true;
    f.r = (f.covariance / f.sx) / f.sy;
    f.correlation_text = RealText(f.r, 4);
    f.percent_text = RealText((f.r * f.r) * 100, 3);
  } else {
    f.correlation_text = "--.---";
    f.percent_text = "--.---";
  }
  f.E = n * f.b + f.a;
  f.factor = ((f.E - f.a) / n) * 1000;
  f.factor_text = RealText(f.factor, 2);
  f.frequency = f.y_mean * 100;
  f.frequency_text = RealText(f.frequency, 2);

  f.factor_field = FixedField(f.factor_text, 7, 7);
  f.correlation_field = FixedField(f.correlation_text, 8, 8);
  std::string braced = "{";
  braced += Widened(f.percent_text, 6);
  braced += "%}";
  f.percent_field = FixedField(std::move(braced), 0, 9);
  f.frequency_field = FixedField(Widened(f.frequency_text, 5) + "%", 0, 6);

  const int y0 = TruncToInt(f.a * 270);
  const int y_end = TruncToInt(f.E * 270);
  const int base = 365 - 34 * (w + 1);
  f.line_from = {3 * s + 6, base + (y_end - y0)};
  f.line_to = {629, base};
  return f;
}

}  // namespace

std::string RealText(double x, int d) {
  if (!std::isfinite(x)) return "--.---";
  d = std::clamp(d, 0, kMaxDecimals);
  const bool negative = x < 0;
  // 309 integer digits at most, the point and the exact decimals.
  char buf[320 + kExactDecimals];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, kExactDecimals);
  const std::string_view exact(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t point = exact.find('.');
  std::string digits(exact.substr(0, point));
  digits.append(exact.substr(point + 1, static_cast<std::size_t>(d)));
  // The exact digits after the kept ones decide: 5 or more rounds the magnitude up.
  if (exact[point + 1 + static_cast<std::size_t>(d)] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const std::size_t int_digits = digits.size() - static_cast<std::size_t>(d);
  std::string out = negative ? "-" : "";
  out.append(digits, 0, int_digits);
  if (d > 0) {
    out.push_back('.');
    out.append(digits, int_digits, std::string::npos);
  }
  return out;
}

std::string FixedField(std::string text, int min_length, int count) {
  text = Widened(std::move(text), min_length);
  if (count >= 0 && static_cast<int>(text.size()) > count) {
    text.resize(static_cast<std::size_t>(count));
  }
  return text;
}

RegressionResult ComputeRegression(const RecentDrawTable& recent, int tested_number) {
  RegressionResult r;
  r.tested_number = tested_number;
  for (int i = 1; i <= 208; ++i) r.DrawnFlags[i] = recent[i].Contains(tested_number) ? 1 : 0;
  for (int w = 1; w <= 5; ++w) r.fits[w] = FitWindow(r.DrawnFlags, w);
  return r;
}

Color RegressionColor(int w) {
  switch (w) {
    case 1:
      return colors::kBlue;
    case 2:
      return colors::kDarkGreen;
    case 3:
      return colors::kGrey;
    case 4:
      return colors::kRed;
    default:
      return colors::kMagenta;
  }
}

namespace {

// The frame, headings and the 208 draw ticks.
void PaintRegressionBase(Canvas& dc, int /*unused*/) {
  DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, colors::kRed));
  dc.SetTextColor(colors::kDarkRed);
  dc.TextOut(230, 375, "Frequency and Regression Chart");
  dc.SetTextColor(colors::kNavy);
  dc.TextOut(10, 3, "Tested Draws");
  dc.TextOut(7, 375, "<-208 Draws Back");
  dc.TextOut(569, 375, "Present->");
  dc.TextOut(500, 3, "Tested Number:");
  for (int i = 1; i <= 208; ++i) {
    DrawLine(dc, {3 * i + 6, 368}, {3 * i + 6, 371}, SolidPen(2, colors::kNavy));
  }
}

}  // namespace

void PaintRegression(Canvas& dc, const RegressionResult& r) {
  auto text = [&dc](int x, int y, std::string_view s) {
    dc.TextOut(x, y, s, static_cast<int>(s.size()));
  };
  dc.SetBkColor(colors::kLightGrey);
  dc.DrawFixedPart(PaintRegressionBase, 0);
  dc.SetTextColor(colors::kYellow);
  dc.TextOut(610, 3, NumText(r.tested_number, 2), 2);
  for (int i = 1; i <= 208; ++i) {
    if (r.DrawnFlags[i] == 1) {
      DrawLine(dc, {3 * i + 6, 365}, {3 * i + 6, 95}, SolidPen(2, colors::kPurple));
    }
  }
  for (int w = 1; w <= 5; ++w) {
    const WindowFit& f = r.fits[w];
    const int y = 3 + 15 * w;
    const Color color = RegressionColor(w);
    dc.SetTextColor(color);
    text(10, y, PastDrawsTitle(w));
    text(280, y, "Cor=");
    dc.TextOut(310, y, f.correlation_field, 8);
    dc.TextOut(370, y, f.percent_field, 9);
    text(130, y, "Reg.Factor=");
    dc.TextOut(205, y, f.factor_field, 7);
    text(470, y, "Freq=");
    dc.TextOut(510, y, f.frequency_field, 6);
    text(570, y, "{12.82%}");
    DrawLine(dc, f.line_from, f.line_to, SolidPen(3, color));
  }
}

RegressionWindow::RegressionWindow(WindowContext& context, LotteryWindow* parent, std::string title)
    : LotteryWindow(context, parent, std::move(title)) {
  State().AppState = 2;
  AddButton({1015, "Number DOWN", 7, 395, 208, 40});
  AddButton({1016, "Number UP", 215, 395, 208, 40});
  AddButton({1013, "Exit", 423, 395, 209, 40});
  SetMenu("MENU2");
  State().DrawsToTest = 1;
}

void RegressionWindow::Paint(Canvas& dc) {
  const ProgramState& state = State();
  PaintRegression(dc, ComputeRegression(state.RecentDraws, state.TestedNumber));
}

}  // namespace lk
