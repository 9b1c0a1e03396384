#include "ui/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace lk {
namespace {

constexpr Rect kSurface{0, 0, Canvas::kWidth, Canvas::kHeight};

// One pixel of the line under a pen of `width`: a width x width square, centred, the extra
// pixel of an even width going up and left.
void PaintPenSquare(Canvas& dc, int x, int y, int width, Color color) {
  if (width <= 1) {
    dc.SetPixel(x, y, color);
    return;
  }
  const int low = width / 2;
  dc.FillRect({x - low, y - low, x - low + width, y - low + width}, color);
}

// Bresenham from (x1, y1) towards (x2, y2), the end point excluded.
void PaintLine(Canvas& dc, int x1, int y1, int x2, int y2, const Pen& pen) {
  const int width = std::max(pen.width, 1);
  // A wide dotted pen is drawn solid, as the dotted style exists only for thin pens.
  const bool dotted = pen.style == PenStyle::kDotted && width == 1;

  // Nothing to do when even the pen's reach cannot touch the clip; saves walking a long
  // line that lies wholly outside.
  const int low = width / 2;
  const Rect reach{std::min(x1, x2) - low, std::min(y1, y2) - low, std::max(x1, x2) - low + width,
                   std::max(y1, y2) - low + width};
  if (reach.Intersected(dc.Clip()).IsEmpty()) return;

  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy;
  int x = x1;
  int y = y1;
  for (long long step = 0; x != x2 || y != y2; ++step) {
    if (!dotted || step % 2 == 0) PaintPenSquare(dc, x, y, width, pen.color);
    const long long e2 = 2 * err;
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

}  // namespace

Canvas::Canvas()
    : pixels_(static_cast<std::size_t>(kWidth) * kHeight, colors::kLightGrey.Argb()),
      clip_(kSurface) {}

void Canvas::SetClip(const Rect& clip) { clip_ = clip.Intersected(kSurface); }

void Canvas::ClearClip() { clip_ = kSurface; }

Pen Canvas::SelectPen(const Pen& pen) {
  Pen previous = pen_;
  pen_ = pen;
  return previous;
}

void Canvas::MoveTo(int x, int y) { pen_pos_ = {x, y}; }

void Canvas::LineTo(int x, int y) {
  PaintLine(*this, pen_pos_.x, pen_pos_.y, x, y, pen_);
  pen_pos_ = {x, y};
}

void Canvas::TextOut(int x, int y, std::string_view text, int count) {
  if (font_ == nullptr) return;
  const int n = std::clamp(count, 0, static_cast<int>(text.size()));
  const int height = font_->Height();
  const int width = TextWidth(text, n);
  FillRect({x, y, x + width, y + height}, bk_color_);
  int left = x;
  for (int i = 0; i < n; ++i) {
    const Glyph& glyph = font_->GlyphOf(text[static_cast<std::size_t>(i)]);
    const std::size_t cells = static_cast<std::size_t>(glyph.advance) * height;
    if (glyph.mask.size() >= cells) {
      for (int row = 0; row < height; ++row) {
        for (int col = 0; col < glyph.advance; ++col) {
          if (glyph.mask[static_cast<std::size_t>(row * glyph.advance + col)] != 0) {
            SetPixel(left + col, y + row, text_color_);
          }
        }
      }
    }
    left += glyph.advance;
  }
}

int Canvas::TextWidth(std::string_view text, int count) const {
  if (font_ == nullptr) return 0;
  const int n = std::clamp(count, 0, static_cast<int>(text.size()));
  int width = 0;
  for (int i = 0; i < n; ++i) width += font_->GlyphOf(text[static_cast<std::size_t>(i)]).advance;
  return width;
}

void Canvas::DrawBitmap(int x, int y, const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return;
  // A picture whose pixel array is shorter than its size says is not read past its end.
  if (bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height) return;
  const Rect target = Rect{x, y, x + bitmap.width, y + bitmap.height}.Intersected(clip_);
  for (int py = target.top; py < target.bottom; ++py) {
    for (int px = target.left; px < target.right; ++px) {
      pixels_[static_cast<std::size_t>(py * kWidth + px)] =
          bitmap.pixels[static_cast<std::size_t>(py - y) * bitmap.width +
                        static_cast<std::size_t>(px - x)] |
          0xFF000000u;
    }
  }
}

void Canvas::SetPixel(int x, int y, Color c) {
  if (!clip_.Contains(x, y)) return;
  pixels_[static_cast<std::size_t>(y * kWidth + x)] = c.Argb();
}

void Canvas::FillRect(const Rect& r, Color c) {
  const Rect area = r.Intersected(clip_);
  const std::uint32_t argb = c.Argb();
  for (int y = area.top; y < area.bottom; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth;
    std::fill(row + area.left, row + std::max(area.left, area.right), argb);
  }
}

void DrawLine(Canvas& dc, int x1, int y1, int x2, int y2, PenStyle style, int width, Color color) {
  PaintLine(dc, x1, y1, x2, y2, Pen{style, width, color});
}

void DrawBox(Canvas& dc, int left, int top, int right, int bottom, int width, Color color) {
  // Corners given the wrong way round still mean the same box.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  dc.FillRect({left, top, right, bottom}, colors::kLightGrey);
  const Pen pen{PenStyle::kSolid, width, color};
  const int r = right - 1;
  const int b = bottom - 1;
  // Each side runs one pixel past its last corner, so that every corner pixel is drawn.
  PaintLine(dc, left, top, r + 1, top, pen);
  PaintLine(dc, r, top, r, b + 1, pen);
  PaintLine(dc, r, b, left - 1, b, pen);
  PaintLine(dc, left, b, left, top - 1, pen);
}

void DrawFrame(Canvas& dc, int x1, int y1, int x2, int y2, int width, Color color) {
  const Pen pen{PenStyle::kSolid, width, color};
  PaintLine(dc, x1, y1, x2, y1, pen);
  PaintLine(dc, x2, y1, x2, y2, pen);
  PaintLine(dc, x2, y2, x1, y2, pen);
  PaintLine(dc, x1, y2, x1, y1, pen);
}

std::string NumText(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace lk
