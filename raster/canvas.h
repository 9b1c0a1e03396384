// The device context every view draws on: a persistent 638 x 440 pixel surface with a clip
// rectangle, text colours and a selected pen, and the program's three drawing primitives.
#ifndef LK_RASTER_CANVAS_H_
#define LK_RASTER_CANVAS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raster/font.h"
#include "raster/geometry.h"

namespace lk {

enum class PenStyle { kSolid, kDotted };

struct Pen {
  PenStyle style = PenStyle::kSolid;
  int width = 1;
  Color color = colors::kBlack;
  bool operator==(const Pen&) const = default;
};

// A solid pen of `width` and `color`.
constexpr Pen SolidPen(int width, Color color) { return {PenStyle::kSolid, width, color}; }
// A dotted pen of `width` and `color`: every other pixel of the line.
constexpr Pen DottedPen(int width, Color color) { return {PenStyle::kDotted, width, color}; }

// The pixels of one row from `left` to `right` (exclusive); empty when right <= left. Left
// without initialisers so that arrays of them on the stack cost nothing to set up.
struct RowSpan {
  int left;
  int right;
};

// A picture to copy whole (the logo): width x height pixels 0xFFRRGGBB, row-major.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class Canvas {
 public:
  static constexpr int kWidth = 638;
  static constexpr int kHeight = 440;

  // A light grey surface; text needs a font (SetFont) before the first text call.
  Canvas();

  // Restricts all drawing to `clip` (intersected with the surface); ClearClip lifts it.
  void SetClip(const Rect& clip);
  void ClearClip();
  const Rect& Clip() const { return clip_; }

  void SetFont(const Font* font) { font_ = font; }
  void SetTextColor(Color c) { text_color_ = c; }
  void SetBkColor(Color c) { bk_color_ = c; }
  Color BkColor() const { return bk_color_; }

  // The pen used by MoveTo/LineTo; SelectPen returns the previous one for restoring.
  Pen SelectPen(const Pen& pen);
  const Pen& SelectedPen() const { return pen_; }
  void MoveTo(int x, int y);
  // A line from the pen position to (x, y) with the selected pen, end point not drawn.
  void LineTo(int x, int y);
  Point PenPosition() const { return pen_pos_; }
  // Exactly as LineTo each of the `count` points in turn, in one pass over the rows it covers:
  // a long polyline of short segments costs no more than its pixels.
  void PolylineTo(const Point* points, std::size_t count);

  // The first `count` characters of `text` (fewer if shorter) with the top-left at (x, y),
  // on an opaque cell of the background colour, in the text colour.
  void TextOut(int x, int y, std::string_view text, int count);
  void TextOut(int x, int y, std::string_view text) {
    TextOut(x, y, text, static_cast<int>(text.size()));
  }
  // Width in pixels of the first `count` characters.
  int TextWidth(std::string_view text, int count) const;
  // The cell TextOut(x, y, text, count) fills before the clip; empty without a font.
  Rect TextCell(int x, int y, std::string_view text, int count) const;

  // Copies a bitmap whole with its top-left at (x, y).
  void DrawBitmap(int x, int y, const Bitmap& bitmap);

  // A part of a paint that draws the same pixels every time: the same for the same `arg` and
  // the same text colours, pen and pen position at the start, whatever lies below it, and
  // leaving those settings the same at its end.
  using FixedPart = void (*)(Canvas& dc, int arg);
  // Exactly as part(*this, arg), through the clip, but the part is drawn only the first time
  // (on a surface of its own, kept with this canvas) and copied after that.
  void DrawFixedPart(FixedPart part, int arg);

  // Raw pixel access (clip applies to SetPixel and FillRect).
  std::uint32_t Pixel(int x, int y) const {
    Settle();
    return pixels_[static_cast<std::size_t>(y * kWidth + x)];
  }
  Color PixelColor(int x, int y) const { return Color::FromArgb(Pixel(x, y)); }
  void SetPixel(int x, int y, Color c);
  // `count` pixels from `first`, each `step` on from the one before, as that many SetPixel.
  void SetPixels(Point first, Point step, int count, Color c);
  void FillRect(const Rect& r, Color c);
  // Row top + i filled across spans[i] for i < rows, through the clip: the same as one
  // one-row FillRect a span.
  void FillRows(int top, const RowSpan* spans, int rows, Color c);
  // Columns lefts[i] .. lefts[i] + width - 1 of rows top .. bottom - 1 for i < count, through
  // the clip: the same as one FillRect a bar, but row by row over all of them at once.
  void FillBars(const int* lefts, int count, int width, int top, int bottom, Color c);
  const std::uint32_t* Bits() const {
    Settle();
    return pixels_.data();
  }

 private:
  // Mutable because a fixed part's copy is finished lazily, on the first read (Settle).
  mutable std::vector<std::uint32_t> pixels_;
  Rect clip_;
  const Font* font_ = nullptr;
  Color text_color_ = colors::kBlack;
  Color bk_color_ = colors::kLightGrey;
  Pen pen_;
  Point pen_pos_;
  struct FixedLayer;
  std::shared_ptr<const FixedLayer> fixed_;  // the last fixed part drawn, shared by copies

  // Bitmaps of the surface, a bit per pixel, kOwedWords words a row.
  static constexpr int kOwedWords = (kWidth + 63) / 64;
  // Where the surface may differ from fixed_'s pixels, a bit per pixel: what was written since
  // they were copied (or all of it). The next copy of the same part then only needs these.
  // Rows written_top_..written_bottom_ - 1 may hold set bits.
  std::vector<std::uint64_t> written_;
  int written_top_ = kHeight;
  int written_bottom_ = 0;
  bool written_all_ = true;

  // The copy a fixed part still owes, a bit per surface pixel the part painted: fixed_'s pixel
  // is due there unless something writes the pixel first. A paint mostly writes again where the
  // last one did, so most of the copy never has to happen. Rows owed_top_..owed_bottom_ - 1
  // may hold set bits.
  mutable std::vector<std::uint64_t> owed_;
  // PolylineTo's bitmap of the line pixels' pen reach, row by row, kept for its storage.
  std::vector<std::uint64_t> reach_;
  mutable int owed_top_ = kHeight;
  mutable int owed_bottom_ = 0;
  bool Owes() const { return owed_top_ < owed_bottom_; }
  bool Tracks() const { return !written_all_ && fixed_; }

  // Notes that `area` (already clipped, not empty) is being written, every pixel of it: it is
  // written for the next copy of the fixed part, and nothing is owed there any more.
  void NoteWrite(const Rect& area);
  // The same for row y from left to right (exclusive, already clipped, not empty).
  void NoteRow(int y, int left, int right);
  // Does what is owed inside `area`, or everywhere.
  void SettleArea(const Rect& area) const;
  void Settle() const {
    if (Owes()) SettleArea({0, owed_top_, kWidth, owed_bottom_});
  }
};

// A straight line from `from` to `to` with its own pen; the end point is not drawn, a wide pen
// is centred.
void DrawLine(Canvas& dc, Point from, Point to, Pen pen);
// Exactly as DrawLine(dc, {xs[i], from_y}, {xs[i], to_y}, pen) for each i < count: a row of
// vertical bars of one pen, drawn together.
void DrawVerticalLines(Canvas& dc, const int* xs, int count, int from_y, int to_y, Pen pen);
// `box` filled light grey (right and bottom excluded) and outlined solid with the pen's width
// and colour along its inner edge; corners given the wrong way round mean the same box.
void DrawBox(Canvas& dc, Rect box, Pen pen);
// The closed outline through `corner`, (far.x, corner.y), `far` and (corner.x, far.y), as four
// lines with the pen; the inside is not touched.
void DrawFrame(Canvas& dc, Point corner, Point far, Pen pen);
// `value` right-aligned in `width` characters; a wider number keeps all its digits.
std::string NumText(int value, int width);

}  // namespace lk

#endif  // LK_RASTER_CANVAS_H_
