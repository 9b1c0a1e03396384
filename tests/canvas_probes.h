// Probes of painted pixels shared by the view tests: colour searches, text and picture
// comparisons, a canvas in the view font, and the built-in working table.
#ifndef LK_TESTS_CANVAS_PROBES_H_
#define LK_TESTS_CANVAS_PROBES_H_

#include <algorithm>
#include <limits>
#include <string>

#include "core/draw_store.h"
#include "qt/bundled_font.h"
#include "raster/canvas.h"
#include "raster/geometry.h"

namespace lk {

// Every pixel of a canvas.
inline constexpr Rect kWholeCanvas{0, 0, Canvas::kWidth, Canvas::kHeight};

// A program window's view: inside its frame and above its buttons.
inline constexpr Rect kViewArea{3, 3, 637, 394};

// A clean canvas with the view font selected, as a window's canvas starts.
inline Canvas ViewCanvas() {
  Canvas dc;
  dc.SetFont(&BundledFont());
  return dc;
}

// The working table (the last 208 draws) of the built-in history, built once.
inline const RecentDrawTable& BuiltinRecent() {
  static const RecentDrawTable table = DrawStore::Builtin().BuildRecentDraws();
  return table;
}

// True when some pixel of `area` on `dc` has colour `c`.
inline bool AnyIn(const Canvas& dc, const Rect& area, Color c) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (dc.PixelColor(x, y) == c) return true;
  return false;
}

// True when `text` at (x, y) on `dc` is pixel for pixel `text` drawn alone in `color` on a
// clean canvas, over its width and its top `rows` rows (all of the font's rows by default).
inline bool ShowsText(const Canvas& dc, int x, int y, const std::string& text, Color color,
                      int rows = std::numeric_limits<int>::max()) {
  Canvas alone = ViewCanvas();
  alone.SetTextColor(color);
  alone.TextOut(x, y, text);
  const int width = alone.TextWidth(text, static_cast<int>(text.size()));
  for (int yy = y; yy < y + std::min(rows, BundledFont().Height()); ++yy)
    for (int xx = x; xx < x + width; ++xx)
      if (dc.Pixel(xx, yy) != alone.Pixel(xx, yy)) return false;
  return true;
}

// How many pixels of `area` differ between `a` and `b`.
inline int DifferingPixels(const Canvas& a, const Canvas& b, const Rect& area = kWholeCanvas) {
  int differing = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
  return differing;
}

}  // namespace lk

#endif  // LK_TESTS_CANVAS_PROBES_H_
