// The glyph source the canvas draws text with: one bitmap font, fixed cell height.
#ifndef LK_RASTER_FONT_H_
#define LK_RASTER_FONT_H_

#include <cstdint>
#include <vector>

namespace lk {

struct Glyph {
  int advance = 0;                 // cell width in pixels
  std::vector<std::uint8_t> mask;  // advance x Font::Height() bytes, row-major, 1 = ink
};

class Font {
 public:
  virtual ~Font() = default;
  // Height of every text cell in pixels.
  virtual int Height() const = 0;
  // The glyph of a character (printable ASCII; others draw as a space).
  virtual const Glyph& GlyphOf(char c) const = 0;
};

}  // namespace lk

#endif  // LK_RASTER_FONT_H_
