#include "raster/primitives.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/line_walk.h"

namespace lk {
namespace {

// A line that is neither horizontal nor vertical, under a pen `width` wide. Each line pixel
// stands for a width x width square; the walk is monotone in x and in y and moves at most
// one pixel a step, so the squares that reach one surface row cover one unbroken span of it:
// from the leftmost to the rightmost line pixel of the line rows within the pen's reach.
void PaintSlantedLine(Canvas& dc, int x1, int y1, int x2, int y2, int width, Color color) {
  const int low = width / 2;
  const Rect& clip = dc.Clip();
  // Line rows whose squares can reach a clipped row: first .. first + count - 1.
  const int first = std::max(std::min(y1, y2), clip.top + low - width + 1);
  const int last = std::min(std::max(y1, y2), clip.bottom - 1 + low);
  if (last < first) return;
  const int count = last - first + 1;

  // Leftmost and rightmost line pixel per line row; min > max marks a row the walk skips
  // (only the end point's row can be one).
  constexpr int kInlineRows = 512;
  std::array<int, 2 * kInlineRows> inline_spans;
  std::vector<int> heap_spans;
  int* spans = inline_spans.data();
  if (count > kInlineRows) {
    heap_spans.resize(2 * static_cast<std::size_t>(count));
    spans = heap_spans.data();
  }
  for (int i = 0; i < count; ++i) {
    spans[2 * i] = std::numeric_limits<int>::max();
    spans[2 * i + 1] = std::numeric_limits<int>::min();
  }
  WalkLine(x1, y1, x2, y2, [&](long long, int x, int y) {
    if (y < first || y > last) return;
    int* span = spans + 2 * (y - first);
    span[0] = std::min(span[0], x);
    span[1] = std::max(span[1], x);
  });

  // Surface row r is reached by the squares of line rows r + low - width + 1 .. r + low.
  const int top = std::max(first - low, clip.top);
  const int bottom = std::min(last - low + width, clip.bottom);
  if (bottom <= top) return;
  const auto rows = static_cast<std::size_t>(bottom - top);
  std::array<RowSpan, kInlineRows> inline_rows;
  std::vector<RowSpan> heap_rows;
  RowSpan* out = inline_rows.data();
  if (rows > inline_rows.size()) {
    heap_rows.resize(rows);
    out = heap_rows.data();
  }
  for (int r = top; r < bottom; ++r) {
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    const int from = std::max(r + low - width + 1, first);
    const int to = std::min(r + low, last);
    for (int row = from; row <= to; ++row) {
      left = std::min(left, spans[2 * (row - first)]);
      right = std::max(right, spans[2 * (row - first) + 1]);
    }
    out[r - top] = left > right ? RowSpan{0, 0} : RowSpan{left - low, right - low + width};
  }
  dc.FillRows(top, out, static_cast<int>(rows), color);
}

// Bresenham from (x1, y1) towards (x2, y2), the end point excluded; each line pixel under a
// pen of `width` is a width x width square, centred, the extra pixel of an even width going
// up and left. Lines along an axis are one rectangle, slanted ones one span per row.
void PaintLine(Canvas& dc, int x1, int y1, int x2, int y2, const Pen& pen) {
  if (x1 == x2 && y1 == y2) return;
  const int width = std::max(pen.width, 1);
  // A wide dotted pen is drawn solid, as the dotted style exists only for thin pens.
  const bool dotted = pen.style == PenStyle::kDotted && width == 1;

  // Nothing to do when even the pen's reach cannot touch the clip; saves walking a long
  // line that lies wholly outside.
  const int low = width / 2;
  const Rect reach{std::min(x1, x2) - low, std::min(y1, y2) - low, std::max(x1, x2) - low + width,
                   std::max(y1, y2) - low + width};
  if (reach.Intersected(dc.Clip()).IsEmpty()) return;

  if (dotted) {
    if (x1 == x2 || y1 == y2) {
      // Along an axis the walk is every pixel from the start, so the dots are every other one.
      const int sx = x1 == x2 ? 0 : (x1 < x2 ? 2 : -2);
      const int sy = y1 == y2 ? 0 : (y1 < y2 ? 2 : -2);
      const int steps = (std::abs(x2 - x1) + std::abs(y2 - y1) + 1) / 2;
      dc.SetPixels({x1, y1}, {sx, sy}, steps, pen.color);
      return;
    }
    WalkLine(x1, y1, x2, y2, [&](long long step, int x, int y) {
      if (step % 2 == 0) dc.SetPixel(x, y, pen.color);
    });
    return;
  }
  if (y1 == y2 || x1 == x2) {
    // The line pixels run from the start up to the pixel before the end.
    const int first_x = x1 < x2 ? x1 : (x1 > x2 ? x2 + 1 : x1);
    const int last_x = x1 < x2 ? x2 - 1 : x1;
    const int first_y = y1 < y2 ? y1 : (y1 > y2 ? y2 + 1 : y1);
    const int last_y = y1 < y2 ? y2 - 1 : y1;
    dc.FillRect({first_x - low, first_y - low, last_x - low + width, last_y - low + width},
                pen.color);
    return;
  }
  PaintSlantedLine(dc, x1, y1, x2, y2, width, pen.color);
}

}  // namespace

void DrawLine(Canvas& dc, Point from, Point to, Pen pen) {
  PaintLine(dc, from.x, from.y, to.x, to.y, pen);
}

void DrawVerticalLines(Canvas& dc, const int* xs, int count, int from_y, int to_y, Pen pen) {
  const int width = std::max(pen.width, 1);
  // A thin dotted pen has its own walk; a line to its own start draws nothing.
  if ((pen.style == PenStyle::kDotted && width == 1) || from_y == to_y) {
    for (int i = 0; i < count; ++i) PaintLine(dc, xs[i], from_y, xs[i], to_y, pen);
    return;
  }
  // As PaintLine's line along an axis: the start up to the pixel before the end, each a
  // centred square of the pen.
  const int low = width / 2;
  const int first_y = from_y < to_y ? from_y : to_y + 1;
  const int last_y = from_y < to_y ? to_y - 1 : from_y;
  std::vector<int> lefts(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) lefts[static_cast<std::size_t>(i)] = xs[i] - low;
  dc.FillBars(lefts.data(), count, width, first_y - low, last_y - low + width, pen.color);
}

void DrawBox(Canvas& dc, Rect box, Pen pen) {
  int left = box.left;
  int top = box.top;
  int right = box.right;
  int bottom = box.bottom;
  const int width = pen.width;
  const Color color = pen.color;
  // Corners given the wrong way round still mean the same box.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  const Pen outline = SolidPen(width, color);
  const int r = right - 1;
  const int b = bottom - 1;
  // When the outline's sides meet, the outline covers the whole box and the fill under it:
  // it is one rectangle of the pen colour.
  const int w = std::max(width, 1);
  const int low = w / 2;
  if (left - low + w >= r - low || top - low + w >= b - low) {
    dc.FillRect({left - low, top - low, r - low + w, b - low + w}, color);
    return;
  }
  dc.FillRect({left, top, right, bottom}, colors::kLightGrey);
  // Each side runs one pixel past its last corner, so that every corner pixel is drawn.
  PaintLine(dc, left, top, r + 1, top, outline);
  PaintLine(dc, r, top, r, b + 1, outline);
  PaintLine(dc, r, b, left - 1, b, outline);
  PaintLine(dc, left, b, left, top - 1, outline);
}

void DrawFrame(Canvas& dc, Point corner, Point far, Pen pen) {
  PaintLine(dc, corner.x, corner.y, far.x, corner.y, pen);
  PaintLine(dc, far.x, corner.y, far.x, far.y, pen);
  PaintLine(dc, far.x, far.y, corner.x, far.y, pen);
  PaintLine(dc, corner.x, far.y, corner.x, corner.y, pen);
}

std::string NumText(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace lk
