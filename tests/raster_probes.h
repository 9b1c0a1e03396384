// Pixel helpers of the raster's tests: painted-pixel lists, rectangle and surface comparisons, a
// tiny hand-made font, and the scribbles and pictures the tests draw with.
#ifndef LK_TESTS_RASTER_PROBES_H_
#define LK_TESTS_RASTER_PROBES_H_

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "raster/canvas.h"
#include "raster/font.h"
#include "raster/geometry.h"
#include "raster/primitives.h"

namespace lk {

inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

// A colour none of the primitives' tests draw with, for what was there before.
inline constexpr Color kOldInk{10, 20, 30};

// Pixels that differ from `background`, in row order.
inline std::vector<Point> PaintedPixels(const Canvas& dc, Color background) {
  std::vector<Point> painted;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      if (dc.PixelColor(x, y) != background) painted.push_back({x, y});
    }
  }
  return painted;
}

inline std::set<std::pair<int, int>> AsSet(const std::vector<Point>& points) {
  std::set<std::pair<int, int>> set;
  for (const Point& p : points) set.insert({p.x, p.y});
  return set;
}

// Every pixel of `r` is `c`.
inline ::testing::AssertionResult RectIs(const Canvas& dc, const Rect& r, Color c) {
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

// The first pixel where the two canvases differ inside `area`, or success.
inline ::testing::AssertionResult SamePixels(const Canvas& got, const Canvas& want,
                                             const Rect& area) {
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

// A walk like the Trend Graph's: one pixel right a step, down 1 or up 6 or 7.
inline std::vector<Point> TrendWalk(Point from, int steps) {
  std::vector<Point> walk;
  int tenths = 10 * from.y;
  for (int i = 1; i <= steps; ++i) {
    tenths += (i * 7) % 5 == 0 ? -68 : 10;
    walk.push_back({from.x + i, tenths / 10});
  }
  return walk;
}

inline Canvas ScribbledCanvas() {
  Canvas dc;
  dc.FillRect({0, 0, Canvas::kWidth, Canvas::kHeight}, kOldInk);
  for (int x = 0; x < Canvas::kWidth; x += 7) {
    DrawLine(dc, {x, 0}, {x, Canvas::kHeight}, SolidPen(2, colors::kCyan));
  }
  return dc;
}

inline Bitmap Checkerboard(int width, int height) {
  Bitmap bitmap{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.pixels.push_back(((x / 4 + y / 4) % 2 == 0 ? colors::kRed : colors::kNavy).Argb());
    }
  }
  return bitmap;
}

}  // namespace lk

#endif  // LK_TESTS_RASTER_PROBES_H_
