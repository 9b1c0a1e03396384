// Pixel tests of the canvas primitives, the number texts and the bundled view font.
#include "raster/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qt/bundled_font.h"
#include "raster/font.h"
#include "raster/geometry.h"

namespace lk {

void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

namespace {

using colors::kBlue;
using colors::kLightGrey;
using colors::kRed;

constexpr Color kOldInk{10, 20, 30};

// Pixels that differ from `background`, in row order.
std::vector<Point> PaintedPixels(const Canvas& dc, Color background) {
  std::vector<Point> painted;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      if (dc.PixelColor(x, y) != background) painted.push_back({x, y});
    }
  }
  return painted;
}

std::set<std::pair<int, int>> AsSet(const std::vector<Point>& points) {
  std::set<std::pair<int, int>> set;
  for (const Point& p : points) set.insert({p.x, p.y});
  return set;
}

// Every pixel of `r` is `c`.
::testing::AssertionResult RectIs(const Canvas& dc, const Rect& r, Color c) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (dc.PixelColor(x, y) != c) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << ::testing::PrintToString(dc.PixelColor(x, y))
                                             << ", expected " << ::testing::PrintToString(c);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A small font with hand-made glyphs: 'A' is 3 wide with a diagonal, 'B' is 2 wide and
// solid, everything else is a blank 2-wide space.
class TinyFont final : public Font {
 public:
  TinyFont() {
    a_.advance = 3;
    a_.mask = {1, 0, 0,  //
               0, 1, 0,  //
               0, 0, 1,  //
               0, 0, 0};
    b_.advance = 2;
    b_.mask.assign(8, 1);
    space_.advance = 2;
    space_.mask.assign(8, 0);
  }
  int Height() const override { return 4; }
  const Glyph& GlyphOf(char c) const override {
    if (c == 'A') return a_;
    if (c == 'B') return b_;
    return space_;
  }

 private:
  Glyph a_;
  Glyph b_;
  Glyph space_;
};

// --- lines -----------------------------------------------------------------------------------

struct LineCase {
  int x1, y1, x2, y2;
};

class LineGeometryTest : public ::testing::TestWithParam<LineCase> {};

// A thin line has one pixel per step of its longer axis, from the start up to but not
// including the end, each within half a pixel of the true line.
TEST_P(LineGeometryTest, ThinLineStepsToButNotOntoTheEnd) {
  const LineCase c = GetParam();
  Canvas dc;
  DrawLine(dc, {c.x1, c.y1}, {c.x2, c.y2}, SolidPen(1, kRed));
  const std::vector<Point> painted = PaintedPixels(dc, kLightGrey);

  const int dx = c.x2 - c.x1;
  const int dy = c.y2 - c.y1;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const int steps = std::max(std::abs(dx), std::abs(dy));
  ASSERT_EQ(static_cast<int>(painted.size()), steps);
  EXPECT_EQ(dc.PixelColor(c.x1, c.y1), kRed);
  EXPECT_EQ(dc.PixelColor(c.x2, c.y2), kLightGrey);

  std::set<int> majors;
  for (const Point& p : painted) {
    const int major = x_major ? p.x - c.x1 : p.y - c.y1;
    const int minor = x_major ? p.y - c.y1 : p.x - c.x1;
    const int major_span = x_major ? dx : dy;
    const int minor_span = x_major ? dy : dx;
    // The walk goes from the start towards the end, never reaching it.
    EXPECT_GE(major * (major_span > 0 ? 1 : -1), 0) << p.x << "," << p.y;
    EXPECT_LT(std::abs(major), std::abs(major_span)) << p.x << "," << p.y;
    const double ideal = static_cast<double>(major) * minor_span / major_span;
    EXPECT_LE(std::fabs(minor - ideal), 0.5 + 1e-9) << p.x << "," << p.y;
    majors.insert(major);
  }
  EXPECT_EQ(static_cast<int>(majors.size()), steps);
}

INSTANTIATE_TEST_SUITE_P(Directions, LineGeometryTest,
                         ::testing::Values(LineCase{10, 10, 30, 10}, LineCase{30, 10, 10, 10},
                                           LineCase{40, 5, 40, 356}, LineCase{40, 356, 40, 5},
                                           LineCase{10, 10, 30, 30}, LineCase{30, 30, 10, 10},
                                           LineCase{10, 10, 40, 17}, LineCase{40, 17, 10, 10},
                                           LineCase{10, 10, 17, 40}, LineCase{17, 40, 10, 10},
                                           LineCase{100, 50, 60, 61}, LineCase{5, 400, 600, 3}));

TEST(LineTest, PointToItselfDrawsNothing) {
  Canvas dc;
  DrawLine(dc, {50, 50}, {50, 50}, SolidPen(5, kRed));
  EXPECT_TRUE(PaintedPixels(dc, kLightGrey).empty());
}

// Offsets of the pen square around each line pixel, per width.
struct PenCase {
  int width;
  int low;   // first offset
  int high;  // last offset
};

class PenFootprintTest : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenFootprintTest, HorizontalAndVerticalLinesCoverTheCentredSquare) {
  const PenCase c = GetParam();
  struct Segment {
    int x1, y1, x2, y2;
    Rect covered;  // line pixels x1..x2-1 (or y1..y2-1) widened by the pen square
  };
  const std::array<Segment, 3> segments = {{
      {100, 50, 110, 50, {100 + c.low, 50 + c.low, 109 + c.high + 1, 50 + c.high + 1}},
      {40, 5, 40, 356, {40 + c.low, 5 + c.low, 40 + c.high + 1, 355 + c.high + 1}},
      {300, 200, 290, 200, {291 + c.low, 200 + c.low, 300 + c.high + 1, 200 + c.high + 1}},
  }};
  for (const Segment& s : segments) {
    SCOPED_TRACE(::testing::Message() << "line " << s.x1 << "," << s.y1 << " -> " << s.x2 << ","
                                      << s.y2 << " width " << c.width);
    Canvas dc;
    DrawLine(dc, {s.x1, s.y1}, {s.x2, s.y2}, SolidPen(c.width, kBlue));
    EXPECT_TRUE(RectIs(dc, s.covered, kBlue));
    EXPECT_EQ(static_cast<int>(PaintedPixels(dc, kLightGrey).size()),
              s.covered.Width() * s.covered.Height());
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, PenFootprintTest,
                         ::testing::Values(PenCase{1, 0, 0}, PenCase{2, -1, 0}, PenCase{3, -1, 1},
                                           PenCase{4, -2, 1}, PenCase{5, -2, 2},
                                           // A pen without width still draws one pixel.
                                           PenCase{0, 0, 0}));

TEST(LineTest, WidthThreeVerticalLineIsThreePixelsWideAndCentred) {
  Canvas dc;
  DrawLine(dc, {40, 5}, {40, 356}, SolidPen(3, kRed));
  for (int y : {5, 100, 355}) {
    EXPECT_EQ(dc.PixelColor(38, y), kLightGrey) << y;
    EXPECT_EQ(dc.PixelColor(39, y), kRed) << y;
    EXPECT_EQ(dc.PixelColor(40, y), kRed) << y;
    EXPECT_EQ(dc.PixelColor(41, y), kRed) << y;
    EXPECT_EQ(dc.PixelColor(42, y), kLightGrey) << y;
  }
  // The square of the last drawn pixel (y = 355) reaches y = 356, no further.
  EXPECT_EQ(dc.PixelColor(40, 356), kRed);
  EXPECT_EQ(dc.PixelColor(40, 357), kLightGrey);
  EXPECT_EQ(dc.PixelColor(40, 4), kRed);
  EXPECT_EQ(dc.PixelColor(40, 3), kLightGrey);
}

class DottedLineTest : public ::testing::TestWithParam<LineCase> {};

// Every other pixel of the solid line's walk, starting with the first.
TEST_P(DottedLineTest, PaintsAlternatePixelsOfTheSolidLine) {
  const LineCase c = GetParam();
  Canvas solid;
  DrawLine(solid, {c.x1, c.y1}, {c.x2, c.y2}, SolidPen(1, kRed));
  Canvas dotted;
  DrawLine(dotted, {c.x1, c.y1}, {c.x2, c.y2}, DottedPen(1, kRed));

  // Order the solid pixels along the walk, from the start.
  std::vector<Point> walk = PaintedPixels(solid, kLightGrey);
  std::sort(walk.begin(), walk.end(), [&](const Point& a, const Point& b) {
    return std::max(std::abs(a.x - c.x1), std::abs(a.y - c.y1)) <
           std::max(std::abs(b.x - c.x1), std::abs(b.y - c.y1));
  });
  ASSERT_FALSE(walk.empty());
  for (std::size_t i = 0; i < walk.size(); ++i) {
    EXPECT_EQ(dotted.PixelColor(walk[i].x, walk[i].y), i % 2 == 0 ? kRed : kLightGrey)
        << "step " << i;
  }
  EXPECT_EQ(PaintedPixels(dotted, kLightGrey).size(), (walk.size() + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Directions, DottedLineTest,
                         ::testing::Values(LineCase{10, 10, 31, 10}, LineCase{31, 10, 10, 10},
                                           LineCase{40, 5, 40, 356}, LineCase{10, 10, 30, 30},
                                           LineCase{10, 10, 17, 40}));

TEST(LineTest, WideDottedPenDrawsSolid) {
  for (int width : {2, 3, 5}) {
    Canvas solid;
    DrawLine(solid, {20, 20}, {200, 90}, SolidPen(width, kRed));
    Canvas dotted;
    DrawLine(dotted, {20, 20}, {200, 90}, DottedPen(width, kRed));
    EXPECT_EQ(AsSet(PaintedPixels(dotted, kLightGrey)), AsSet(PaintedPixels(solid, kLightGrey)))
        << "width " << width;
  }
}

// --- wide and clipped lines against the plain rule ------------------------------------------

Canvas ScribbledCanvas();

// Today's rule written out plainly: the Bresenham walk from the start, the end point not
// drawn, a width x width square of single pixels on each line pixel (the extra pixel of an
// even width up and left), a thin dotted pen on every other pixel, a wide dotted pen solid.
void ReferenceLine(Canvas& dc, int x1, int y1, int x2, int y2, PenStyle style, int width,
                   Color color) {
  const int w = std::max(width, 1);
  const bool dotted = style == PenStyle::kDotted && w == 1;
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (int step = 0; x != x2 || y != y2; ++step) {
    if (!dotted || step % 2 == 0) {
      for (int py = y - w / 2; py < y - w / 2 + w; ++py) {
        for (int px = x - w / 2; px < x - w / 2 + w; ++px) dc.SetPixel(px, py, color);
      }
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The first pixel where the two canvases differ inside `area`, or success.
::testing::AssertionResult SamePixels(const Canvas& got, const Canvas& want, const Rect& area) {
  const Rect r = area.Intersected({0, 0, Canvas::kWidth, Canvas::kHeight});
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (got.Pixel(x, y) != want.Pixel(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is "
               << ::testing::PrintToString(got.PixelColor(x, y)) << ", the plain rule gives "
               << ::testing::PrintToString(want.PixelColor(x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct PenKind {
  PenStyle style;
  int width;
};

class LineAgainstReferenceTest : public ::testing::TestWithParam<PenKind> {};

// Every direction up to 12 pixels each way, from starts in the middle and at the surface's
// corners, under clips that cut the lines on every side: the same pixels as the plain rule.
TEST_P(LineAgainstReferenceTest, ShortLinesInEveryDirectionAndClip) {
  const PenKind pen = GetParam();
  const Rect surface{0, 0, Canvas::kWidth, Canvas::kHeight};
  const std::array<Rect, 7> clips = {{surface,
                                      {95, 93, 104, 109},
                                      {101, 0, Canvas::kWidth, Canvas::kHeight},
                                      {0, 0, Canvas::kWidth, 99},
                                      {100, 100, 101, 101},
                                      {50, 50, 50, 60},
                                      {0, 0, 3, 4}}};
  const std::array<Point, 3> starts = {{{100, 100}, {1, 2}, {636, 438}}};
  Canvas got;
  Canvas want;
  for (const Rect& clip : clips) {
    got.SetClip(clip);
    want.SetClip(clip);
    for (const Point& start : starts) {
      for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
          const int x2 = start.x + dx;
          const int y2 = start.y + dy;
          DrawLine(got, {start.x, start.y}, {x2, y2}, Pen{pen.style, pen.width, kRed});
          ReferenceLine(want, start.x, start.y, x2, y2, pen.style, pen.width, kRed);
          const int reach = std::max(pen.width, 1) + 2;
          const Rect around{std::min(start.x, x2) - reach, std::min(start.y, y2) - reach,
                            std::max(start.x, x2) + reach, std::max(start.y, y2) + reach};
          ASSERT_TRUE(SamePixels(got, want, around))
              << "line " << start.x << "," << start.y << " -> " << x2 << "," << y2 << " clip "
              << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
          // Wiped for the next line; a pixel painted outside `around` would survive this and
          // show in the last check.
          got.ClearClip();
          want.ClearClip();
          got.FillRect(around, kLightGrey);
          want.FillRect(around, kLightGrey);
          got.SetClip(clip);
          want.SetClip(clip);
        }
      }
    }
  }
  EXPECT_TRUE(RectIs(got, surface, kLightGrey));
}

// Long lines across the surface and beyond it, whole canvases compared.
TEST_P(LineAgainstReferenceTest, LongLinesAcrossTheSurface) {
  const PenKind pen = GetParam();
  const std::array<LineCase, 10> lines = {{{5, 400, 600, 3},
                                           {-50, -50, 700, 700},
                                           {633, 300, 9, 281},
                                           {21, 14, 300, 439},
                                           {320, -100, 330, 600},
                                           {700, 200, -60, 215},
                                           {10, 220, 610, 220},
                                           {40, 5, 40, 356},
                                           {600, 437, 2, 436},
                                           {3, 3, 4, 436}}};
  const std::array<Rect, 4> clips = {{{0, 0, Canvas::kWidth, Canvas::kHeight},
                                      {3, 3, 637, 394},
                                      {100, 80, 300, 200},
                                      {319, 0, 331, 440}}};
  for (const Rect& clip : clips) {
    for (const LineCase& l : lines) {
      Canvas got = ScribbledCanvas();
      Canvas want = got;
      got.SetClip(clip);
      want.SetClip(clip);
      DrawLine(got, {l.x1, l.y1}, {l.x2, l.y2}, Pen{pen.style, pen.width, kRed});
      ReferenceLine(want, l.x1, l.y1, l.x2, l.y2, pen.style, pen.width, kRed);
      ASSERT_TRUE(SamePixels(got, want, {0, 0, Canvas::kWidth, Canvas::kHeight}))
          << "line " << l.x1 << "," << l.y1 << " -> " << l.x2 << "," << l.y2 << " clip "
          << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    }
  }
}

// Boxes of every small size, thin to wide pens, against the plain rule: the grey fill, then
// the four sides as plain lines, each one pixel past its last corner.
class BoxAgainstReferenceTest : public ::testing::TestWithParam<int> {};

TEST_P(BoxAgainstReferenceTest, BoxesOfEverySmallSize) {
  const PenKind pen{PenStyle::kSolid, GetParam()};
  for (const Rect& clip : {Rect{0, 0, Canvas::kWidth, Canvas::kHeight}, Rect{98, 97, 103, 111}}) {
    for (int h = 1; h <= 12; ++h) {
      for (int w = 1; w <= 12; ++w) {
        Canvas got = ScribbledCanvas();
        Canvas want = got;
        got.SetClip(clip);
        want.SetClip(clip);
        const int l = 100;
        const int t = 100;
        DrawBox(got, {l, t, l + w, t + h}, SolidPen(pen.width, kRed));
        want.FillRect({l, t, l + w, t + h}, kLightGrey);
        const int r = l + w - 1;
        const int b = t + h - 1;
        ReferenceLine(want, l, t, r + 1, t, PenStyle::kSolid, pen.width, kRed);
        ReferenceLine(want, r, t, r, b + 1, PenStyle::kSolid, pen.width, kRed);
        ReferenceLine(want, r, b, l - 1, b, PenStyle::kSolid, pen.width, kRed);
        ReferenceLine(want, l, b, l, t - 1, PenStyle::kSolid, pen.width, kRed);
        ASSERT_TRUE(SamePixels(got, want, {0, 0, Canvas::kWidth, Canvas::kHeight}))
            << "box " << w << " x " << h << " clip " << clip.left << "," << clip.top;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, BoxAgainstReferenceTest,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 9));

INSTANTIATE_TEST_SUITE_P(
    Pens, LineAgainstReferenceTest,
    ::testing::Values(PenKind{PenStyle::kSolid, 0}, PenKind{PenStyle::kSolid, 1},
                      PenKind{PenStyle::kSolid, 2}, PenKind{PenStyle::kSolid, 3},
                      PenKind{PenStyle::kSolid, 4}, PenKind{PenStyle::kSolid, 5},
                      PenKind{PenStyle::kSolid, 6}, PenKind{PenStyle::kSolid, 9},
                      PenKind{PenStyle::kDotted, 1}, PenKind{PenStyle::kDotted, 2},
                      PenKind{PenStyle::kDotted, 5}),
    [](const ::testing::TestParamInfo<PenKind>& info) {
      return std::string(info.param.style == PenStyle::kSolid ? "Solid" : "Dotted") +
             std::to_string(info.param.width);
    });

// --- the selected pen --------------------------------------------------------------------------

TEST(PenTest, DrawLineLeavesTheSelectedPenAndPositionAsTheyWere) {
  Canvas dc;
  const Pen mine{PenStyle::kDotted, 1, colors::kGreen};
  dc.SelectPen(mine);
  dc.MoveTo(7, 9);
  DrawLine(dc, {40, 5}, {40, 356}, SolidPen(3, kRed));
  EXPECT_EQ(dc.SelectedPen().style, mine.style);
  EXPECT_EQ(dc.SelectedPen().width, mine.width);
  EXPECT_EQ(dc.SelectedPen().color, mine.color);
  EXPECT_EQ(dc.PenPosition(), (Point{7, 9}));
  // The next LineTo still draws with our own pen from our own position.
  dc.LineTo(17, 9);
  EXPECT_EQ(dc.PixelColor(7, 9), colors::kGreen);
  EXPECT_EQ(dc.PixelColor(8, 9), kLightGrey);
  EXPECT_EQ(dc.PixelColor(9, 9), colors::kGreen);
}

TEST(PenTest, SelectPenReturnsThePreviousPen) {
  Canvas dc;
  const Pen first{PenStyle::kSolid, 4, colors::kOrange};
  dc.SelectPen(first);
  const Pen previous = dc.SelectPen(Pen{PenStyle::kDotted, 1, kBlue});
  EXPECT_EQ(previous.style, first.style);
  EXPECT_EQ(previous.width, first.width);
  EXPECT_EQ(previous.color, first.color);
  EXPECT_EQ(dc.SelectedPen().color, kBlue);
}

TEST(PenTest, LineToJoinsSegmentsIntoAPolyline) {
  Canvas dc;
  dc.SelectPen({PenStyle::kSolid, 1, kRed});
  dc.MoveTo(10, 10);
  dc.LineTo(20, 10);
  EXPECT_EQ(dc.PenPosition(), (Point{20, 10}));
  dc.LineTo(20, 20);
  dc.LineTo(10, 20);
  EXPECT_EQ(dc.PenPosition(), (Point{10, 20}));
  // Each segment's start is the previous one's end, so the corners are drawn; only the
  // polyline's very last point is left out.
  EXPECT_EQ(dc.PixelColor(10, 10), kRed);
  EXPECT_EQ(dc.PixelColor(20, 10), kRed);
  EXPECT_EQ(dc.PixelColor(20, 20), kRed);
  EXPECT_EQ(dc.PixelColor(11, 20), kRed);
  EXPECT_EQ(dc.PixelColor(10, 20), kLightGrey);
  EXPECT_EQ(PaintedPixels(dc, kLightGrey).size(), 30u);
}

TEST(PenTest, WideWalkHasNoGapAtItsJoints) {
  // The Trend Graph walk: a width-4 polyline up and down.
  Canvas dc;
  dc.SelectPen({PenStyle::kSolid, 4, kBlue});
  dc.MoveTo(50, 200);
  dc.LineTo(60, 150);
  dc.LineTo(70, 210);
  dc.LineTo(80, 100);
  // Around each joint the pen square of the joint pixel itself is painted.
  for (const Point& joint : {Point{60, 150}, Point{70, 210}}) {
    EXPECT_TRUE(RectIs(dc, {joint.x - 2, joint.y - 2, joint.x + 2, joint.y + 2}, kBlue))
        << joint.x << "," << joint.y;
  }
}

// --- polylines against their segments --------------------------------------------------------

struct PolylineCase {
  const char* name;
  Point start;
  std::vector<Point> points;
};

// A walk like the Trend Graph's: one pixel right a step, down 1 or up 6 or 7.
std::vector<Point> TrendWalk(Point from, int steps) {
  std::vector<Point> walk;
  int tenths = 10 * from.y;
  for (int i = 1; i <= steps; ++i) {
    tenths += (i * 7) % 5 == 0 ? -68 : 10;
    walk.push_back({from.x + i, tenths / 10});
  }
  return walk;
}

std::vector<PolylineCase> PolylineCases() {
  return {
      {"TrendWalk", {10, 220}, TrendWalk({10, 220}, 600)},
      {"ZigzagOverItself",
       {100, 100},
       {{140, 130}, {100, 160}, {140, 100}, {100, 130}, {150, 131}}},
      {"RepeatedPointsAndBack", {50, 50}, {{50, 50}, {60, 50}, {60, 50}, {50, 50}, {50, 60}}},
      {"OnePoint", {300, 200}, {{301, 203}}},
      {"PointToItself", {300, 200}, {{300, 200}}},
      {"AxesAndCorners", {5, 5}, {{630, 5}, {630, 430}, {5, 430}, {5, 6}}},
      {"AcrossAndBeyondTheSurface", {-80, 20}, {{700, 300}, {320, -90}, {200, 500}, {-5, 439}}},
      {"WhollyOutside", {-100, -100}, {{-20, -50}, {-60, -10}}},
      {"LongShallow", {20, 300}, {{630, 285}, {21, 270}}},
      {"SteepAcrossWordEdges", {62, 10}, {{66, 400}, {127, 20}, {129, 410}, {192, 5}}},
  };
}

struct PolylinePenCase {
  PenStyle style;
  int width;
};

class PolylineTest : public ::testing::TestWithParam<PolylinePenCase> {};

// Under every clip, the same pixels and the same pen position as LineTo to each point.
TEST_P(PolylineTest, SameAsLineToEachPoint) {
  const PolylinePenCase pen_case = GetParam();
  const Pen pen{pen_case.style, pen_case.width, kRed};
  const std::array<Rect, 5> clips = {{{0, 0, Canvas::kWidth, Canvas::kHeight},
                                      {3, 3, 637, 394},
                                      {63, 100, 129, 250},
                                      {101, 101, 102, 102},
                                      {0, 0, 0, 0}}};
  for (const PolylineCase& c : PolylineCases()) {
    for (const Rect& clip : clips) {
      Canvas got = ScribbledCanvas();
      Canvas want = got;
      for (Canvas* dc : {&got, &want}) {
        dc->SetClip(clip);
        dc->SelectPen(pen);
        dc->MoveTo(c.start.x, c.start.y);
      }
      got.PolylineTo(c.points.data(), c.points.size());
      for (const Point& p : c.points) want.LineTo(p.x, p.y);
      ASSERT_TRUE(SamePixels(got, want, {0, 0, Canvas::kWidth, Canvas::kHeight}))
          << c.name << " clip " << clip.left << "," << clip.top << "," << clip.right << ","
          << clip.bottom;
      EXPECT_EQ(got.PenPosition(), want.PenPosition()) << c.name;
    }
  }
}

TEST(PolylineEdgeTest, NoPointsDrawsNothingAndKeepsThePosition) {
  Canvas dc;
  dc.SelectPen(SolidPen(4, kRed));
  dc.MoveTo(20, 30);
  dc.PolylineTo(nullptr, 0);
  EXPECT_EQ(dc.PenPosition(), (Point{20, 30}));
  EXPECT_TRUE(PaintedPixels(dc, kLightGrey).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pens, PolylineTest,
    ::testing::Values(PolylinePenCase{PenStyle::kSolid, 0}, PolylinePenCase{PenStyle::kSolid, 1},
                      PolylinePenCase{PenStyle::kSolid, 2}, PolylinePenCase{PenStyle::kSolid, 3},
                      PolylinePenCase{PenStyle::kSolid, 4}, PolylinePenCase{PenStyle::kSolid, 7},
                      PolylinePenCase{PenStyle::kSolid, 64}, PolylinePenCase{PenStyle::kSolid, 65},
                      PolylinePenCase{PenStyle::kDotted, 1}, PolylinePenCase{PenStyle::kDotted, 4}),
    [](const ::testing::TestParamInfo<PolylinePenCase>& info) {
      return std::string(info.param.style == PenStyle::kSolid ? "Solid" : "Dotted") +
             std::to_string(info.param.width);
    });

// --- boxes and frames --------------------------------------------------------------------------

// A canvas covered with old drawing, so that what a primitive leaves alone shows.
struct BarsCase {
  const char* name;
  std::vector<int> xs;
  int from_y;
  int to_y;
};

class VerticalLinesTest : public ::testing::TestWithParam<PolylinePenCase> {};

// A row of bars drawn together is exactly one DrawLine a bar, under every clip and pen.
TEST_P(VerticalLinesTest, SameAsOneDrawLineEach) {
  const PolylinePenCase pen_case = GetParam();
  const Pen pen{pen_case.style, pen_case.width, kRed};
  const std::vector<BarsCase> cases = {
      {"RegressionRow", {42, 45, 48, 60, 63, 66, 300, 627}, 355, 279},
      {"Downwards", {10, 20, 30}, 100, 180},
      {"TouchingOverlappingAndRepeated", {62, 63, 64, 64, 127, 128, 200, 199}, 50, 60},
      {"OffTheSurface", {-40, -1, 0, 637, 638, 700}, -20, 460},
      {"ZeroLength", {100, 200}, 150, 150},
      {"OneRow", {100, 200}, 150, 151},
      {"None", {}, 10, 300},
  };
  const Rect kSurface{0, 0, Canvas::kWidth, Canvas::kHeight};
  const std::array<Rect, 4> clips = {
      {kSurface, {3, 3, 637, 394}, {63, 100, 129, 250}, {0, 0, 0, 0}}};
  for (const BarsCase& c : cases) {
    for (const Rect& clip : clips) {
      Canvas got = ScribbledCanvas();
      Canvas want = got;
      got.SetClip(clip);
      want.SetClip(clip);
      DrawVerticalLines(got, c.xs.data(), static_cast<int>(c.xs.size()), c.from_y, c.to_y, pen);
      for (const int x : c.xs) DrawLine(want, {x, c.from_y}, {x, c.to_y}, pen);
      EXPECT_TRUE(SamePixels(got, want, kSurface))
          << c.name << " clip " << clip.left << "," << clip.top << "," << clip.right << ","
          << clip.bottom;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pens, VerticalLinesTest,
    ::testing::Values(PolylinePenCase{PenStyle::kSolid, 0}, PolylinePenCase{PenStyle::kSolid, 1},
                      PolylinePenCase{PenStyle::kSolid, 2}, PolylinePenCase{PenStyle::kSolid, 3},
                      PolylinePenCase{PenStyle::kSolid, 4}, PolylinePenCase{PenStyle::kSolid, 65},
                      PolylinePenCase{PenStyle::kDotted, 1},
                      PolylinePenCase{PenStyle::kDotted, 2}));

Canvas ScribbledCanvas() {
  Canvas dc;
  dc.FillRect({0, 0, Canvas::kWidth, Canvas::kHeight}, kOldInk);
  for (int x = 0; x < Canvas::kWidth; x += 7) {
    DrawLine(dc, {x, 0}, {x, Canvas::kHeight}, SolidPen(2, colors::kCyan));
  }
  return dc;
}

struct BoxCase {
  int left, top, right, bottom, width;
};

class DrawBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DrawBoxTest, WipesTheInsideAndOutlinesThroughTheEdgePixels) {
  const BoxCase c = GetParam();
  const Canvas before = ScribbledCanvas();
  Canvas dc = before;
  DrawBox(dc, {c.left, c.top, c.right, c.bottom}, SolidPen(c.width, kRed));

  const int low = c.width / 2;
  const int high = c.width - 1 - low;
  const int r = c.right - 1;
  const int b = c.bottom - 1;
  // The outline: pen squares along x = left, x = right - 1, y = top, y = bottom - 1.
  const Rect outer{c.left - low, c.top - low, r + high + 1, b + high + 1};
  const Rect inner{c.left + high + 1, c.top + high + 1, r - low, b - low};
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      Color want = before.PixelColor(x, y);
      if (outer.Contains(x, y)) want = inner.Contains(x, y) ? kLightGrey : kRed;
      ASSERT_EQ(dc.PixelColor(x, y), want) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DrawBoxTest,
    ::testing::Values(BoxCase{10, 10, 30, 20, 1}, BoxCase{100, 50, 160, 120, 3},
                      BoxCase{355, 244, 630, 332, 5}, BoxCase{52, 67, 90, 103, 3},
                      BoxCase{147, 73, 172, 83, 1}, BoxCase{1, 1, 637, 439, 3},
                      BoxCase{200, 200, 230, 260, 2}, BoxCase{200, 200, 230, 260, 4}));

// The Patterns marks: corners (3i + 5, 8n + 28) and (3i + 6, 8n + 34) give a solid bar one
// pixel wide and six high.
TEST(DrawBoxMarkTest, OnePixelWideBarBetweenItsCorners) {
  const Canvas before = ScribbledCanvas();
  for (int i : {1, 2, 100, 208}) {
    for (int n : {1, 20, 39}) {
      Canvas dc = before;
      const int x = 3 * i + 5;
      const int y = 8 * n + 28;
      DrawBox(dc, {x, y, x + 1, y + 6}, SolidPen(1, colors::kYellow));
      SCOPED_TRACE(::testing::Message() << "i " << i << " n " << n);
      EXPECT_TRUE(RectIs(dc, {x, y, x + 1, y + 6}, colors::kYellow));
      for (const Point& p : {Point{x - 1, y}, Point{x + 1, y + 3}, Point{x, y - 1}, Point{x, y + 6},
                             Point{x + 1, y + 5}}) {
        EXPECT_EQ(dc.PixelColor(p.x, p.y), before.PixelColor(p.x, p.y)) << p.x << "," << p.y;
      }
    }
  }
}

TEST(DrawBoxEdgeTest, CornersGivenBackwardsMakeTheSameBox) {
  Canvas forwards = ScribbledCanvas();
  DrawBox(forwards, {40, 60, 90, 80}, SolidPen(3, kRed));
  Canvas backwards = ScribbledCanvas();
  DrawBox(backwards, {90, 80, 40, 60}, SolidPen(3, kRed));
  EXPECT_EQ(AsSet(PaintedPixels(forwards, kOldInk)), AsSet(PaintedPixels(backwards, kOldInk)));
  EXPECT_EQ(forwards.PixelColor(60, 70), kLightGrey);
}

TEST(DrawBoxEdgeTest, EmptyBoxDrawsNothing) {
  const Canvas before = ScribbledCanvas();
  Canvas dc = before;
  DrawBox(dc, {40, 60, 40, 80}, SolidPen(3, kRed));
  DrawBox(dc, {40, 60, 90, 60}, SolidPen(3, kRed));
  EXPECT_EQ(AsSet(PaintedPixels(dc, kOldInk)), AsSet(PaintedPixels(before, kOldInk)));
}

struct FrameCase {
  int x1, y1, x2, y2, width;
};

class DrawFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrawFrameTest, ClosedOutlineWithTheInsideUntouched) {
  const FrameCase c = GetParam();
  const Canvas before = ScribbledCanvas();
  Canvas dc = before;
  DrawFrame(dc, {c.x1, c.y1}, {c.x2, c.y2}, SolidPen(c.width, colors::kViolet));

  const int low = c.width / 2;
  const int high = c.width - 1 - low;
  const int left = std::min(c.x1, c.x2);
  const int right = std::max(c.x1, c.x2);
  const int top = std::min(c.y1, c.y2);
  const int bottom = std::max(c.y1, c.y2);
  const Rect outer{left - low, top - low, right + high + 1, bottom + high + 1};
  const Rect inner{left + high + 1, top + high + 1, right - low, bottom - low};
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      Color want = before.PixelColor(x, y);
      if (outer.Contains(x, y) && !inner.Contains(x, y)) want = colors::kViolet;
      ASSERT_EQ(dc.PixelColor(x, y), want) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, DrawFrameTest,
                         ::testing::Values(FrameCase{1, 1, 636, 438, 3},
                                           FrameCase{10, 10, 20, 15, 1},
                                           FrameCase{300, 200, 250, 100, 1},
                                           FrameCase{50, 60, 150, 90, 2},
                                           FrameCase{50, 60, 150, 90, 5}));

// --- text --------------------------------------------------------------------------------------

TEST(TextTest, CellIsOpaqueAndInkUsesTheTextColour) {
  const TinyFont font;
  Canvas dc = ScribbledCanvas();
  dc.SetFont(&font);
  dc.SetBkColor(kLightGrey);
  dc.SetTextColor(colors::kDarkRed);
  dc.TextOut(20, 30, "AB A", 4);
  // Cell: 3 + 2 + 2 + 3 = 10 wide, 4 high, from (20, 30).
  const std::vector<std::string> expected = {
      "#..##..#..",
      ".#.##...#.",
      "..###....#",
      "...##.....",
  };
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 10; ++col) {
      const Color want =
          expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#'
              ? colors::kDarkRed
              : kLightGrey;
      EXPECT_EQ(dc.PixelColor(20 + col, 30 + row), want) << col << "," << row;
    }
  }
  // Nothing outside the cell changes.
  const Canvas before = ScribbledCanvas();
  for (const Point& p : {Point{19, 30}, Point{30, 30}, Point{25, 29}, Point{25, 34}}) {
    EXPECT_EQ(dc.PixelColor(p.x, p.y), before.PixelColor(p.x, p.y)) << p.x << "," << p.y;
  }
  EXPECT_EQ(dc.TextWidth("AB A", 4), 10);
}

TEST(TextTest, HidesABarUnderItsCell) {
  Canvas dc;
  dc.SetFont(&BundledFont());
  DrawLine(dc, {60, 10}, {60, 300}, SolidPen(5, kBlue));
  dc.SetTextColor(colors::kBlack);
  dc.TextOut(50, 100, NumText(39, 3), 3);
  const int width = dc.TextWidth(" 39", 3);
  EXPECT_FALSE(RectIs(dc, {50, 100, 50 + width, 116}, kLightGrey));  // there is ink
  for (int y = 100; y < 116; ++y) {
    for (int x = 50; x < 50 + width; ++x) {
      const Color c = dc.PixelColor(x, y);
      EXPECT_TRUE(c == kLightGrey || c == colors::kBlack) << x << "," << y;
    }
  }
  EXPECT_EQ(dc.PixelColor(60, 99), kBlue);
  EXPECT_EQ(dc.PixelColor(60, 116), kBlue);
}

struct CountCase {
  std::string text;
  int count;
  int drawn;  // characters expected on the canvas
};

class TextCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(TextCountTest, DrawsTheFirstCountCharacters) {
  const CountCase c = GetParam();
  const TinyFont font;
  Canvas dc;
  dc.SetFont(&font);
  dc.SetBkColor(kBlue);  // so that the cell shows
  dc.TextOut(100, 100, c.text, c.count);
  // Every character of TinyFont used here ('B') is 2 wide.
  const std::vector<Point> painted = PaintedPixels(dc, kLightGrey);
  EXPECT_EQ(static_cast<int>(painted.size()), c.drawn * 2 * 4);
  EXPECT_EQ(dc.TextWidth(c.text, c.count), c.drawn * 2);
  // The cell it names is exactly what was painted.
  const Rect cell = dc.TextCell(100, 100, c.text, c.count);
  EXPECT_EQ(cell.Width() * cell.Height(), static_cast<int>(painted.size()));
  for (const Point& p : painted) EXPECT_TRUE(cell.Contains(p.x, p.y)) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Counts, TextCountTest,
                         ::testing::Values(CountCase{"BBBB", 4, 4}, CountCase{"BBBB", 2, 2},
                                           CountCase{"BBBB", 9, 4}, CountCase{"BBBB", 0, 0},
                                           CountCase{"BBBB", -3, 0}, CountCase{"", 5, 0}));

TEST(TextTest, WithoutAFontNothingIsDrawn) {
  Canvas dc;
  dc.SetBkColor(kBlue);
  dc.TextOut(10, 10, "Exit", 4);
  EXPECT_TRUE(PaintedPixels(dc, kLightGrey).empty());
  EXPECT_EQ(dc.TextWidth("Exit", 4), 0);
}

// --- numbers as text ------------------------------------------------------------------------

struct NumCase {
  int value;
  int width;
  std::string text;
};

class NumTextTest : public ::testing::TestWithParam<NumCase> {};

TEST_P(NumTextTest, RightAlignedAndNeverCut) {
  const NumCase c = GetParam();
  EXPECT_EQ(NumText(c.value, c.width), c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, NumTextTest,
                         ::testing::Values(NumCase{7, 2, " 7"}, NumCase{39, 3, " 39"},
                                           NumCase{1234, 3, "1234"}, NumCase{0, 3, "  0"},
                                           NumCase{0, 0, "0"}, NumCase{208, 3, "208"},
                                           NumCase{-5, 3, " -5"}, NumCase{-123, 2, "-123"},
                                           NumCase{32767, 7, "  32767"},
                                           NumCase{-32768, 1, "-32768"}, NumCase{12, -4, "12"}));

// --- clipping ----------------------------------------------------------------------------------

struct ClipCase {
  const char* name;
  std::function<void(Canvas&)> draw;
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

// Inside the clip the result is what the unclipped drawing gives; outside nothing changes.
TEST_P(ClipTest, OnlyPixelsInsideTheClipChange) {
  const Rect clip{100, 80, 300, 200};
  const Canvas before = ScribbledCanvas();
  Canvas full = before;
  full.SetFont(&BundledFont());
  GetParam().draw(full);
  Canvas clipped = before;
  clipped.SetFont(&BundledFont());
  clipped.SetClip(clip);
  GetParam().draw(clipped);

  int changed_inside = 0;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      const Color want = clip.Contains(x, y) ? full.PixelColor(x, y) : before.PixelColor(x, y);
      ASSERT_EQ(clipped.PixelColor(x, y), want) << "pixel " << x << "," << y;
      if (clip.Contains(x, y) && want != before.PixelColor(x, y)) ++changed_inside;
    }
  }
  // The drawing did reach into the clip, and out of it, so the test shows something.
  EXPECT_GT(changed_inside, 0);
  EXPECT_NE(AsSet(PaintedPixels(full, kOldInk)), AsSet(PaintedPixels(clipped, kOldInk)));
}

Bitmap Checkerboard(int width, int height) {
  Bitmap bitmap{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.pixels.push_back(((x / 4 + y / 4) % 2 == 0 ? kRed : colors::kNavy).Argb());
    }
  }
  return bitmap;
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, ClipTest,
    ::testing::Values(ClipCase{"ThinLine",
                               [](Canvas& dc) {
                                 DrawLine(dc, {20, 20}, {400, 300}, SolidPen(1, kRed));
                               }},
                      ClipCase{"WideLine",
                               [](Canvas& dc) {
                                 DrawLine(dc, {50, 150}, {500, 150}, SolidPen(5, kRed));
                               }},
                      ClipCase{"DottedLine",
                               [](Canvas& dc) {
                                 DrawLine(dc, {200, 0}, {200, 439}, DottedPen(1, kRed));
                               }},
                      ClipCase{"Polyline",
                               [](Canvas& dc) {
                                 dc.SelectPen({PenStyle::kSolid, 4, kBlue});
                                 dc.MoveTo(50, 50);
                                 dc.LineTo(250, 250);
                                 dc.LineTo(400, 100);
                               }},
                      ClipCase{"Box",
                               [](Canvas& dc) {
                                 DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, kRed));
                               }},
                      ClipCase{"BoxAcrossTheEdge",
                               [](Canvas& dc) {
                                 DrawBox(dc, {250, 150, 350, 250}, SolidPen(5, kRed));
                               }},
                      ClipCase{"Frame",
                               [](Canvas& dc) {
                                 DrawFrame(dc, {90, 70}, {250, 190}, SolidPen(3, kRed));
                               }},
                      ClipCase{"Text",
                               [](Canvas& dc) {
                                 dc.SetTextColor(colors::kBlack);
                                 dc.TextOut(60, 90, "Frequency Analyzer 0123456789 over the edge",
                                            43);
                               }},
                      ClipCase{"Bitmap",
                               [](Canvas& dc) { dc.DrawBitmap(250, 150, Checkerboard(186, 180)); }},
                      ClipCase{"FillRect",
                               [](Canvas& dc) {
                                 dc.FillRect({0, 0, 200, 150}, kBlue);
                               }}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Clip edges at every column and row through the glyphs: inside the clip the unclipped
// text, outside the old picture, for cuts through a glyph's ink and through its blank cells.
TEST(TextClipTest, EveryCutThroughTheGlyphsKeepsTheUnclippedPixels) {
  const Canvas before = ScribbledCanvas();
  Canvas full = before;
  full.SetFont(&BundledFont());
  full.SetTextColor(colors::kBlack);
  full.TextOut(60, 90, "W8g|Aj 17", 9);
  const int right = 60 + full.TextWidth("W8g|Aj 17", 9);
  for (int cut = 57; cut <= right + 2; ++cut) {
    for (const Rect& clip : {Rect{cut, 0, Canvas::kWidth, Canvas::kHeight}, Rect{0, 0, cut, 440},
                             Rect{cut, cut - 60 + 85, cut + 3, cut - 60 + 95}}) {
      Canvas clipped = before;
      clipped.SetFont(&BundledFont());
      clipped.SetTextColor(colors::kBlack);
      clipped.SetClip(clip);
      clipped.TextOut(60, 90, "W8g|Aj 17", 9);
      for (int y = 85; y < 110; ++y) {
        for (int x = 55; x < right + 5; ++x) {
          const Color want = clip.Contains(x, y) ? full.PixelColor(x, y) : before.PixelColor(x, y);
          ASSERT_EQ(clipped.PixelColor(x, y), want)
              << "pixel " << x << "," << y << " clip " << clip.left << "," << clip.top << ","
              << clip.right << "," << clip.bottom;
        }
      }
    }
  }
}

TEST(ClipRectTest, SetClipIntersectsWithTheSurfaceAndClearClipLiftsIt) {
  Canvas dc;
  const Rect surface{0, 0, Canvas::kWidth, Canvas::kHeight};
  EXPECT_EQ(dc.Clip(), surface);
  dc.SetClip({-20, 400, 700, 900});
  EXPECT_EQ(dc.Clip(), (Rect{0, 400, Canvas::kWidth, Canvas::kHeight}));
  dc.ClearClip();
  EXPECT_EQ(dc.Clip(), surface);
}

TEST(ClipRectTest, NothingIsDrawnOffTheSurface) {
  // Drawing that runs off every edge must stay within the buffer and paint what is on it.
  Canvas dc;
  DrawLine(dc, {-50, -50}, {700, 700}, SolidPen(5, kRed));
  DrawBox(dc, {-10, 200, 10, 230}, SolidPen(3, kBlue));
  dc.DrawBitmap(600, 400, Checkerboard(100, 100));
  dc.DrawBitmap(-90, -90, Checkerboard(100, 100));
  EXPECT_EQ(dc.PixelColor(100, 100), kRed);
  EXPECT_EQ(dc.PixelColor(9, 210), kBlue);
  EXPECT_EQ(dc.PixelColor(11, 210), kLightGrey);
  EXPECT_EQ(dc.PixelColor(637, 439), Color::FromArgb(Checkerboard(100, 100).pixels[39 * 100 + 37]));
  EXPECT_EQ(dc.PixelColor(0, 0), Color::FromArgb(Checkerboard(100, 100).pixels[90 * 100 + 90]));
}

// --- pictures --------------------------------------------------------------------------------

TEST(BitmapTest, CopiedWholeAtItsTopLeft) {
  Canvas dc;
  const Bitmap logo = Checkerboard(186, 180);
  dc.DrawBitmap(30, 20, logo);
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      ASSERT_EQ(dc.Pixel(30 + x, 20 + y), logo.pixels[static_cast<std::size_t>(y * 186 + x)])
          << x << "," << y;
    }
  }
  EXPECT_EQ(PaintedPixels(dc, kLightGrey).size(), 186u * 180u);
}

TEST(BitmapTest, PixelArrayShorterThanItsSizeIsNotDrawn) {
  Canvas dc;
  Bitmap bad = Checkerboard(50, 50);
  bad.height = 60;
  dc.DrawBitmap(10, 10, bad);
  EXPECT_TRUE(PaintedPixels(dc, kLightGrey).empty());
}

// --- pixel runs ----------------------------------------------------------------------------------

const Rect kWholeSurface{0, 0, Canvas::kWidth, Canvas::kHeight};

struct PixelRunCase {
  Point first;
  Point step;
  int count;
  Rect clip;
};

class PixelRunTest : public ::testing::TestWithParam<PixelRunCase> {};

// A run of pixels is exactly its pixels set one by one, whichever way it steps and however
// the clip cuts it.
TEST_P(PixelRunTest, SetsWhatSingleSetPixelsSet) {
  const PixelRunCase& c = GetParam();
  Canvas got = ScribbledCanvas();
  Canvas want = got;
  got.SetClip(c.clip);
  want.SetClip(c.clip);
  got.SetPixels(c.first, c.step, c.count, kRed);
  for (int i = 0; i < c.count; ++i) {
    want.SetPixel(c.first.x + i * c.step.x, c.first.y + i * c.step.y, kRed);
  }
  EXPECT_TRUE(SamePixels(got, want, {0, 0, Canvas::kWidth, Canvas::kHeight}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PixelRunTest,
    ::testing::Values(PixelRunCase{{8, 220}, {2, 0}, 301, kWholeSurface},
                      PixelRunCase{{610, 220}, {-2, 0}, 301, {100, 0, 501, 440}},
                      PixelRunCase{{40, 5}, {0, 2}, 176, {0, 100, 638, 351}},
                      PixelRunCase{{40, 439}, {0, -2}, 300, {0, 7, 638, 440}},
                      PixelRunCase{{-50, -30}, {3, 2}, 400, {10, 20, 400, 300}},
                      PixelRunCase{{637, 0}, {-7, 5}, 100, kWholeSurface},
                      PixelRunCase{{300, 200}, {0, 0}, 5, kWholeSurface},
                      PixelRunCase{{300, 200}, {0, 0}, 5, {0, 0, 300, 440}},
                      PixelRunCase{{100, 100}, {2, 0}, 0, kWholeSurface},
                      PixelRunCase{{100, 100}, {2, 0}, -3, kWholeSurface},
                      PixelRunCase{{0, 50}, {1, 0}, 638, {5, 50, 6, 51}},
                      PixelRunCase{{700, 50}, {1, 0}, 60, kWholeSurface}));

struct RowsCase {
  int top;
  std::vector<RowSpan> spans;
  Rect clip;
};

class FillRowsTest : public ::testing::TestWithParam<RowsCase> {};

// Rows filled span by span are exactly one-row rectangles, however the clip cuts them.
TEST_P(FillRowsTest, FillsWhatOneRowRectanglesFill) {
  const RowsCase& c = GetParam();
  Canvas got = ScribbledCanvas();
  Canvas want = got;
  got.SetClip(c.clip);
  want.SetClip(c.clip);
  got.FillRows(c.top, c.spans.data(), static_cast<int>(c.spans.size()), kRed);
  for (std::size_t i = 0; i < c.spans.size(); ++i) {
    const int y = c.top + static_cast<int>(i);
    want.FillRect({c.spans[i].left, y, c.spans[i].right, y + 1}, kRed);
  }
  EXPECT_TRUE(SamePixels(got, want, kWholeSurface));
}

INSTANTIATE_TEST_SUITE_P(
    Spans, FillRowsTest,
    ::testing::Values(
        RowsCase{100, {{10, 14}, {11, 15}, {12, 16}}, kWholeSurface},
        // Empty and backwards spans, a span across a 64-pixel boundary.
        RowsCase{50, {{20, 20}, {30, 25}, {60, 70}, {0, 638}}, kWholeSurface},
        // Cut by the clip on every side, rows above and below it.
        RowsCase{78, {{90, 120}, {95, 125}, {99, 130}, {100, 101}, {150, 160}}, {100, 80, 130, 81}},
        RowsCase{-3, {{-10, 5}, {630, 700}, {600, 640}, {1, 2}}, kWholeSurface},
        RowsCase{437, {{5, 9}, {5, 9}, {5, 9}, {5, 9}, {5, 9}}, kWholeSurface},
        RowsCase{200, {{5, 9}}, {0, 0, 0, 0}}));

// --- fixed parts ---------------------------------------------------------------------------------

// Part 0 outlines and leaves its inside as it was; part 1 covers the whole surface. Both end
// on other text colours and pen than they began with, as the views' parts do.
void SamplePart(Canvas& dc, int arg) {
  if (arg == 0) {
    DrawFrame(dc, {1, 1}, {636, 438}, SolidPen(3, kRed));
    DrawLine(dc, {8, 220}, {610, 220}, DottedPen(1, colors::kYellow));
    DrawLine(dc, {102, 93}, {536, 93}, SolidPen(2, kBlue));
    DrawLine(dc, {179, 36}, {179, 360}, SolidPen(2, kBlue));
  } else {
    DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, kRed));
    DrawLine(dc, {38, 357}, {630, 357}, SolidPen(3, colors::kDarkGreen));
  }
  dc.SetTextColor(colors::kNavy);
  dc.TextOut(500, 3, "Tested Number:");
  dc.SelectPen({PenStyle::kSolid, 4, colors::kOrange});
  dc.MoveTo(20, 30);
}

// What a paint draws over its fixed part: bars, dots, text, a slanted polyline and single
// pixels, placed by `seed` so that one paint leaves pixels the next does not cover.
void SampleScribble(Canvas& dc, int seed) {
  for (int n = 1; n <= 39; ++n) {
    const int top = 356 - (n * 37 + seed * 53) % 300;
    DrawLine(dc, {15 * n + 39, 355}, {15 * n + 39, top}, SolidPen(3, colors::kPurple));
    if (n % 3 == seed % 3) DrawLine(dc, {41, top}, {15 * n + 39, top}, DottedPen(1, kBlue));
  }
  dc.SetTextColor(colors::kPurple);
  dc.TextOut(10 + 7 * seed, 5 + 11 * seed, "600  Draws");
  dc.TextOut(600, 3, NumText(seed, 2));
  dc.LineTo(600, 40 + 60 * seed);
  dc.LineTo(300, 400);
  const std::vector<Point> walk = TrendWalk({20 + 9 * seed, 200 + 13 * seed}, 250);
  dc.PolylineTo(walk.data(), walk.size());
  for (int i = 0; i < 50; ++i) dc.SetPixel((i * 97 + seed) % 640, (i * 31) % 442, kBlue);
  dc.SetPixels({5 + seed, 430}, {37, -13}, 20, kRed);
  dc.SetPixels({600, 30 + 5 * seed}, {0, 2}, 150, colors::kMagenta);
  dc.SetPixels({630, 250 + 3 * seed}, {-2, 0}, 200 + 20 * seed, colors::kCyan);
  dc.SetPixels({7 + seed, 260}, {3, 0}, 190, colors::kMagenta);
  dc.DrawBitmap(200 + 40 * seed, 150, Checkerboard(30, 20));
  const std::array<int, 5> bar_xs = {60 + seed, 63 + seed, 127, 130 + 2 * seed, 500};
  DrawVerticalLines(dc, bar_xs.data(), 5, 380, 300 - 40 * seed, SolidPen(2, colors::kPurple));
}

// What happens between a fixed part and the paint over it.
enum class Between {
  kNothing,
  kNarrowClip,   // the paint goes through a smaller clip than the part
  kRead,         // the surface is read (and compared) before the paint
  kCopy,         // the paint goes on on a copy of the canvas
  kUnreadPaint,  // a whole-surface paint over the other part comes first, and nothing reads it
};

struct FixedStep {
  Rect clip;
  int part;  // the fixed part drawn first; -1 for a redraw without it
  int scribble;
  Between between = Between::kNothing;
};

const Rect kWhole{0, 0, Canvas::kWidth, Canvas::kHeight};
const Rect kRedrawArea{3, 3, 637, 394};

// What DrawFixedPart shows, drawn the plain way: the part on a canvas of its own in the same
// font with the default settings, every pixel it painted then set through the clip; the
// canvas's own settings are not touched.
void DrawPartPlainly(Canvas& dc, int part) {
  constexpr Color kUnpainted{1, 2, 3};  // a colour no part draws
  Canvas layer;
  layer.SetFont(&BundledFont());
  layer.FillRect(kWhole, kUnpainted);
  SamplePart(layer, part);
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      if (layer.PixelColor(x, y) != kUnpainted) dc.SetPixel(x, y, layer.PixelColor(x, y));
    }
  }
}

class FixedPartTest : public ::testing::TestWithParam<std::vector<FixedStep>> {};

// A copied part shows exactly what drawing it again shows, step after step, whatever the
// paints between left on the surface and whatever the clips of the paints.
TEST_P(FixedPartTest, CopiesShowWhatDrawingShows) {
  Canvas got = ScribbledCanvas();
  Canvas want = got;
  got.SetFont(&BundledFont());
  want.SetFont(&BundledFont());
  int step = 0;
  for (const FixedStep& s : GetParam()) {
    for (Canvas* dc : {&got, &want}) {
      // Each paint starts from the same settings, as a view's does.
      dc->SetClip(s.clip);
      dc->SetTextColor(colors::kBlack);
      dc->SelectPen({});
      dc->MoveTo(0, 0);
    }
    if (s.between == Between::kUnreadPaint) {
      for (Canvas* dc : {&got, &want}) dc->ClearClip();
      got.DrawFixedPart(SamplePart, 1 - s.part);
      DrawPartPlainly(want, 1 - s.part);
      SampleScribble(got, s.scribble + 1);
      SampleScribble(want, s.scribble + 1);
      for (Canvas* dc : {&got, &want}) {
        dc->SetClip(s.clip);
        dc->SetTextColor(colors::kBlack);
        dc->SelectPen({});
        dc->MoveTo(0, 0);
      }
    }
    if (s.part >= 0) {
      got.DrawFixedPart(SamplePart, s.part);
      DrawPartPlainly(want, s.part);
    }
    switch (s.between) {
      case Between::kNothing:
      case Between::kUnreadPaint:
        break;
      case Between::kNarrowClip:
        for (Canvas* dc : {&got, &want}) dc->SetClip({100, 80, 400, 300});
        break;
      case Between::kRead:
        ASSERT_TRUE(SamePixels(got, want, kWhole)) << "step " << step << " before the paint";
        break;
      case Between::kCopy:
        got = Canvas(got);
        break;
    }
    SampleScribble(got, s.scribble);
    SampleScribble(want, s.scribble);
    ASSERT_TRUE(SamePixels(got, want, kWhole)) << "step " << step;
    ++step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, FixedPartTest,
    ::testing::Values(
        // The same paint again and again, then others over it.
        std::vector<FixedStep>{
            {kWhole, 0, 0}, {kWhole, 0, 0}, {kWhole, 0, 1}, {kWhole, 0, 2}, {kWhole, 0, 0}},
        std::vector<FixedStep>{{kWhole, 1, 0}, {kWhole, 1, 1}, {kWhole, 1, 1}, {kWhole, 1, 2}},
        // Paints of the redraw area, small clips, and redraws without the part between.
        std::vector<FixedStep>{{kRedrawArea, 0, 0},
                               {{100, 80, 300, 200}, 0, 1},
                               {kWhole, -1, 2},
                               {{0, 0, 50, 440}, 0, 3},
                               {kRedrawArea, 0, 1},
                               {kWhole, 0, 0}},
        std::vector<FixedStep>{{{319, 0, 331, 440}, 1, 0},
                               {kWhole, 1, 1},
                               {{0, 390, 638, 440}, 1, 2},
                               {kWhole, -1, 3},
                               {kRedrawArea, 1, 0},
                               {kWhole, 1, 3}},
        // Paints through another clip than their part's, after a read, on a copy.
        std::vector<FixedStep>{{kWhole, 0, 0},
                               {kWhole, 0, 1, Between::kNarrowClip},
                               {kWhole, 0, 1, Between::kRead},
                               {kRedrawArea, 0, 2, Between::kCopy},
                               {kWhole, 0, 2, Between::kNarrowClip},
                               {kWhole, 0, 0, Between::kCopy},
                               {kWhole, 0, 3}},
        std::vector<FixedStep>{{kWhole, 1, 2},
                               {kWhole, 1, 2, Between::kRead},
                               {{0, 0, 320, 440}, 1, 1, Between::kNarrowClip},
                               {kWhole, 1, 2, Between::kCopy},
                               {kWhole, -1, 0},
                               {kWhole, 1, 2},
                               {kWhole, 0, 1, Between::kUnreadPaint},
                               {kRedrawArea, 1, 2, Between::kUnreadPaint}},
        // Clips whose sides cut through the middle of the bookkeeping's 64-pixel words.
        std::vector<FixedStep>{{kWhole, 1, 0},
                               {{65, 10, 191, 300}, 1, 1},
                               {{127, 0, 129, 440}, 1, 2, Between::kRead},
                               {kWhole, 1, 3, Between::kNarrowClip},
                               {{1, 1, 637, 439}, 1, 0}},
        // Another part on the same canvas, and back.
        std::vector<FixedStep>{{kWhole, 0, 0},
                               {kWhole, 1, 1},
                               {{3, 3, 200, 394}, 0, 2},
                               {kWhole, 1, 0},
                               {kWhole, 0, 3}}));

int part_draws = 0;
void CountedPart(Canvas& dc, int arg) {
  ++part_draws;
  SamplePart(dc, arg);
}

// A part is drawn once and copied after that, whatever colours, pen and pen position the paint
// before it leaves; it leaves them as they were. Another arg is another part.
TEST(FixedPartKeyTest, DrawnOnceWhateverTheSettingsBeforeIt) {
  Canvas dc;
  dc.SetFont(&BundledFont());
  part_draws = 0;
  for (int i = 0; i < 4; ++i) {
    dc.SetTextColor(i % 2 == 0 ? kRed : kBlue);
    const Pen pen{PenStyle::kSolid, 1 + i, kBlue};
    dc.SelectPen(pen);
    dc.MoveTo(10 * i, 7 * i);
    dc.DrawFixedPart(CountedPart, 0);
    EXPECT_EQ(dc.SelectedPen(), pen);
    EXPECT_EQ(dc.PenPosition(), (Point{10 * i, 7 * i}));
    SampleScribble(dc, i);
  }
  EXPECT_EQ(part_draws, 1);
  dc.DrawFixedPart(CountedPart, 1);
  dc.DrawFixedPart(CountedPart, 1);
  EXPECT_EQ(part_draws, 2);
}

// --- the bundled font ---------------------------------------------------------------------------

TEST(BundledFontTest, DigitsAreEightPixelsWideInSixteenPixelCells) {
  const Font& font = BundledFont();
  EXPECT_EQ(font.Height(), 16);
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(font.GlyphOf(d).advance, 8) << d;
  Canvas dc;
  dc.SetFont(&font);
  EXPECT_EQ(dc.TextWidth("1234567890", 10), 80);
}

TEST(BundledFontTest, EveryPrintableGlyphIsACompleteMask) {
  const Font& font = BundledFont();
  for (char c = ' '; c <= '~'; ++c) {
    const Glyph& glyph = font.GlyphOf(c);
    EXPECT_GT(glyph.advance, 0) << c;
    EXPECT_EQ(glyph.mask.size(), static_cast<std::size_t>(glyph.advance) * 16) << c;
    const bool has_ink =
        std::any_of(glyph.mask.begin(), glyph.mask.end(), [](auto v) { return v != 0; });
    EXPECT_EQ(has_ink, c != ' ') << c;
    EXPECT_TRUE(std::all_of(glyph.mask.begin(), glyph.mask.end(), [](auto v) { return v <= 1; }))
        << c;
  }
}

// Lowest and highest inked rows of a glyph.
std::pair<int, int> InkRows(const Glyph& glyph) {
  int top = 16;
  int bottom = -1;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < glyph.advance; ++x) {
      if (glyph.mask[static_cast<std::size_t>(y * glyph.advance + x)] != 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return {top, bottom};
}

TEST(BundledFontTest, TextStandsOnOneBaselineAndFitsTheCell) {
  const Font& font = BundledFont();
  const int baseline = InkRows(font.GlyphOf('0')).second;
  for (char c : std::string("0123456789ABEHXZabcdehx")) {
    EXPECT_EQ(InkRows(font.GlyphOf(c)).second, baseline) << c;
  }
  // Capitals keep room above, descenders reach below the baseline but stay in the cell, so
  // neither was cut off.
  for (char c : std::string("ABEHTZ0123456789")) EXPECT_GT(InkRows(font.GlyphOf(c)).first, 0) << c;
  for (char c : std::string("gjpqy")) {
    const int bottom = InkRows(font.GlyphOf(c)).second;
    EXPECT_GT(bottom, baseline + 1) << c;
    EXPECT_LT(bottom, 16) << c;
  }
  EXPECT_LE(baseline, 13);
}

TEST(BundledFontTest, CharactersOutsidePrintableAsciiDrawAsSpaces) {
  const Font& font = BundledFont();
  const Glyph& space = font.GlyphOf(' ');
  for (char c : {'\t', '\n', '\x7f', static_cast<char>(0xE9)}) {
    EXPECT_EQ(&font.GlyphOf(c), &space) << int{static_cast<unsigned char>(c)};
  }
}

// The longest texts of the layouts stay inside the frame or panel they stand in: the letters
// are condensed just enough for that, the digits keep their 8 pixels.
TEST(BundledFontTest, LongestLayoutTextsFitTheirPlace) {
  struct Case {
    const char* text;
    int x;
    int right_limit;  // first pixel column the text must not reach
  };
  const Case cases[] = {
      {"Select Start-Date for the Graph using Calendar", 324, 630},
      {"Select End-Date for the Chart using Calendar", 330, 630},
      {"Larkstead 'Vorrel 5' Numbers Drawn on:", 338, 630},
      {"Numbers Should be First Deselected.", 373, 627},
      {"Deselect  Numbers.    Unwanted  Old", 373, 627},
      {"Indicated Number:", 480, 604},
      {"Present->", 569, 636},
      {"Tested Number:", 500, 610},
  };
  Canvas dc;
  dc.SetFont(&BundledFont());
  for (const Case& c : cases) {
    const int count = static_cast<int>(std::string_view(c.text).size());
    EXPECT_LE(c.x + dc.TextWidth(c.text, count), c.right_limit) << c.text;
  }
}

TEST(CanvasImageTest, ImageHoldsTheCanvasPixels) {
  Canvas dc;
  DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, kRed));
  DrawLine(dc, {40, 5}, {40, 356}, SolidPen(3, kBlue));
  const QImage image = CanvasImage(dc);
  ASSERT_EQ(image.width(), Canvas::kWidth);
  ASSERT_EQ(image.height(), Canvas::kHeight);
  for (const Point& p : {Point{0, 0}, Point{40, 100}, Point{300, 200}, Point{637, 439}}) {
    const QRgb rgb = image.pixel(p.x, p.y);
    EXPECT_EQ((Color{static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                     static_cast<std::uint8_t>(qBlue(rgb))}),
              dc.PixelColor(p.x, p.y))
        << p.x << "," << p.y;
  }
  // The image is a copy: later drawing does not reach it.
  DrawLine(dc, {300, 200}, {310, 200}, SolidPen(1, colors::kGreen));
  EXPECT_EQ(qGreen(image.pixel(300, 200)), 192);
}

}  // namespace
}  // namespace lk
