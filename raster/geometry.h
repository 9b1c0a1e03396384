// Small value types of the drawing layer: points, rectangles and the program's colours.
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

}  // namespace lk

#endif  // LK_RASTER_GEOMETRY_H_
