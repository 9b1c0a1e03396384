// Small value types of the raster: points, rectangles, the program's colours and pens, and the
// surface's size.
#ifndef LK_RASTER_GEOMETRY_H_
#define LK_RASTER_GEOMETRY_H_

#include <algorithm>
#include <cstdint>

namespace lk {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Rect Intersected(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  bool operator==(const Rect&) const = default;
};

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  // 0xFFRRGGBB, the pixel format of the canvas.
  constexpr std::uint32_t Argb() const {
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  static constexpr Color FromArgb(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
  }
  bool operator==(const Color&) const = default;
};

// The fifteen colours of the views.
namespace colors {
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kNavy{0, 0, 127};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kDarkGreen{0, 127, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kCyan{0, 255, 255};
inline constexpr Color kDarkRed{127, 0, 0};
inline constexpr Color kPurple{127, 0, 127};
inline constexpr Color kViolet{127, 0, 255};
inline constexpr Color kGrey{127, 127, 127};
inline constexpr Color kLightGrey{192, 192, 192};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kMagenta{255, 0, 255};
inline constexpr Color kOrange{255, 127, 0};
inline constexpr Color kYellow{255, 255, 0};
}  // namespace colors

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

// Every surface of the raster is one program window's client area.
inline constexpr int kSurfaceWidth = 638;
inline constexpr int kSurfaceHeight = 440;
inline constexpr Rect kSurfaceRect{0, 0, kSurfaceWidth, kSurfaceHeight};

}  // namespace lk

#endif  // LK_RASTER_GEOMETRY_H_
