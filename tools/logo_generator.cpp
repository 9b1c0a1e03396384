// Draws the program's logo (a 186 x 180 picture in the 16 standard VGA colours: an emblem of
// five lottery balls around a star above the game's name) and its icon, and writes them as
// resources/logo.bmp (4 bits per pixel) and resources/lk_icon.png (32 x 32), or the icon alone
// at another size for the desktop's icon theme.
//
// Usage: logo_generator OUTPUT_DIRECTORY
//        logo_generator --icon SIZE OUTPUT.png      (SIZE 16..1024)
// The output depends on nothing but this file, so the committed pictures can be made again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace lk {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The 16 colours every VGA display shows, in their usual order.
constexpr std::array<Rgb, 16> kVga = {{{0, 0, 0},
                                       {0, 0, 128},
                                       {0, 128, 0},
                                       {0, 128, 128},
                                       {128, 0, 0},
                                       {128, 0, 128},
                                       {128, 128, 0},
                                       {192, 192, 192},
                                       {128, 128, 128},
                                       {0, 0, 255},
                                       {0, 255, 0},
                                       {0, 255, 255},
                                       {255, 0, 0},
                                       {255, 0, 255},
                                       {255, 255, 0},
                                       {255, 255, 255}}};

enum Colour : std::uint8_t {
  kBlack = 0,
  kNavy = 1,
  kDarkGreen = 2,
  kDarkCyan = 3,
  kDarkRed = 4,
  kPurple = 5,
  kOlive = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kBlue = 9,
  kGreen = 10,
  kCyan = 11,
  kRed = 12,
  kMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

constexpr int kTransparent = -1;

// A picture of palette indices; kTransparent only in the icon.
class Picture {
 public:
  Picture(int width, int height, int fill)
      : width_(width), height_(height), pixels_(width * height, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int At(int x, int y) const { return pixels_[y * width_ + x]; }
  void Set(int x, int y, int colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = colour;
  }

  // A disc of the pixels whose centres lie within `radius` of (cx, cy); coordinates in
  // halves of a pixel so that a disc can be centred between pixels.
  void Disc(int cx2, int cy2, int radius2, int colour) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int dx = 2 * x + 1 - cx2;
        const int dy = 2 * y + 1 - cy2;
        // The extra radius2 rounds off the lone pixels an exact circle leaves on its axes.
        if (dx * dx + dy * dy <= radius2 * radius2 + radius2) Set(x, y, colour);
      }
    }
  }

  void Box(int x0, int y0, int width, int height, int colour) {
    for (int y = y0; y < y0 + height; ++y) {
      for (int x = x0; x < x0 + width; ++x) Set(x, y, colour);
    }
  }

  // Fills a polygon by the even-odd rule, testing pixel centres.
  void Polygon(const std::vector<std::array<int, 2>>& points, int colour) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5;
        const double py = y + 0.5;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
          const double xi = points[i][0], yi = points[i][1];
          const double xj = points[j][0], yj = points[j][1];
          if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
            inside = !inside;
          }
        }
        if (inside) Set(x, y, colour);
      }
    }
  }

 private:
  int width_;
  int height_;
  std::vector<int> pixels_;
};

// A 5 x 7 bitmap font holding just the characters the pictures need.
struct GlyphRows {
  char c;
  std::array<const char*, 7> rows;
};

constexpr GlyphRows kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
};

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;

const GlyphRows* GlyphOf(char c) {
  for (const GlyphRows& glyph : kGlyphs) {
    if (glyph.c == c) return &glyph;
  }
  return nullptr;  // a space, or a character never drawn
}

int TextWidth(const std::string& text, int scale) {
  return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

void Text(Picture& picture, int x, int y, const std::string& text, int scale, int colour) {
  for (char c : text) {
    if (const GlyphRows* glyph = GlyphOf(c)) {
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int col = 0; col < kGlyphWidth; ++col) {
          if (glyph->rows[row][col] == '#') {
            picture.Box(x + col * scale, y + row * scale, scale, scale, colour);
          }
        }
      }
    }
    x += kGlyphAdvance * scale;
  }
}

// A lottery ball: an outlined coloured disc with a white face holding its number.
void Ball(Picture& picture, int cx, int cy, int colour, const std::string& number) {
  picture.Disc(2 * cx + 1, 2 * cy + 1, 30, kBlack);
  picture.Disc(2 * cx + 1, 2 * cy + 1, 27, colour);
  picture.Disc(2 * cx + 1, 2 * cy + 1, 17, kWhite);
  picture.Disc(2 * cx - 15, 2 * cy - 15, 3, kWhite);  // the shine
  Text(picture, cx - TextWidth(number, 1) / 2, cy - kGlyphHeight / 2, number, 1, kBlack);
}

Picture DrawLogo() {
  Picture logo(186, 180, kLightGrey);
  constexpr int kCx = 93;
  constexpr int kCy = 66;
  // The medallion.
  logo.Disc(2 * kCx + 1, 2 * kCy + 1, 128, kBlack);
  logo.Disc(2 * kCx + 1, 2 * kCy + 1, 124, kYellow);
  logo.Disc(2 * kCx + 1, 2 * kCy + 1, 116, kOlive);
  logo.Disc(2 * kCx + 1, 2 * kCy + 1, 112, kNavy);
  // A star in the middle, its points and notches rounded to whole pixels.
  const std::vector<std::array<int, 2>> star = {{0, -17}, {4, -5},   {16, -5}, {6, 2},    {10, 14},
                                                {0, 7},   {-10, 14}, {-6, 2},  {-16, -5}, {-4, -5}};
  std::vector<std::array<int, 2>> placed;
  placed.reserve(star.size());
  for (const auto& [x, y] : star) placed.push_back({kCx + x, kCy + y});
  logo.Polygon(placed, kYellow);
  // Five balls on a pentagon round the star: the numbers of a draw.
  struct BallSpec {
    int dx, dy, colour;
    const char* number;
  };
  constexpr BallSpec kBalls[] = {{0, -37, kRed, "5"},
                                 {35, -11, kGreen, "19"},
                                 {22, 30, kMagenta, "22"},
                                 {-22, 30, kCyan, "32"},
                                 {-35, -11, kBlue, "38"}};
  for (const BallSpec& ball : kBalls)
    Ball(logo, kCx + ball.dx, kCy + ball.dy, ball.colour, ball.number);
  // The game's name under it, with a shadow and an underline.
  const std::string name = "Vorrel 5";
  constexpr int kScale = 3;
  const int x = (logo.width() - TextWidth(name, kScale)) / 2;
  Text(logo, x + 2, 142 + 2, name, kScale, kDarkGrey);
  Text(logo, x, 142, name, kScale, kNavy);
  logo.Box(x, 170, TextWidth(name, kScale), 3, kDarkRed);
  return logo;
}

// A length of the 32-pixel icon at `size`, rounded to the nearest whole unit.
int IconLength(int length_at_32, int size) { return (length_at_32 * size + 16) / 32; }

// The icon at `size` x `size`: one ball with the 5 of the game's name, on a transparent
// ground. Every size is drawn afresh on its own pixel grid, so none is a blurred scaling of
// another; at 32 it is the window icon.
Picture DrawIcon(int size) {
  Picture icon(size, size, kTransparent);
  icon.Disc(size, size, IconLength(31, size), kBlack);
  icon.Disc(size, size, IconLength(28, size), kRed);
  icon.Disc(size, size, IconLength(19, size), kWhite);
  icon.Disc(IconLength(15, size), IconLength(15, size), IconLength(3, size), kWhite);
  const int scale = std::max(1, size / 16);
  Text(icon, (size - kGlyphWidth * scale) / 2, (size - kGlyphHeight * scale) / 2, "5", scale,
       kBlack);
  return icon;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Put32Big(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

// A Windows bitmap, 4 bits per pixel with the VGA palette, rows bottom-up.
std::vector<std::uint8_t> EncodeBmp4(const Picture& picture) {
  const int row_bytes = ((picture.width() * 4 + 31) / 32) * 4;
  const std::uint32_t pixel_offset = 14 + 40 + 16 * 4;
  const std::uint32_t image_size = row_bytes * picture.height();
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixel_offset + image_size);
  Put32(out, 0);
  Put32(out, pixel_offset);
  Put32(out, 40);
  Put32(out, picture.width());
  Put32(out, picture.height());
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);  // no compression
  Put32(out, image_size);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 16);
  Put32(out, 0);
  for (const Rgb& c : kVga) {
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = picture.height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(row_bytes, 0);
    for (int x = 0; x < picture.width(); ++x) {
      const auto index = static_cast<std::uint8_t>(picture.At(x, y));
      row[x / 2] |= (x % 2 == 0) ? index << 4 : index;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::uint32_t Crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PngChunk(std::vector<std::uint8_t>& out, const char type[5],
              const std::vector<std::uint8_t>& data) {
  Put32Big(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32Big(out, Crc32(body.data(), body.size()));
}

// A PNG in 8-bit RGBA; the pixel data goes into stored (uncompressed) deflate blocks, which
// every PNG reader takes and which need no compressor here.
std::vector<std::uint8_t> EncodePngRgba(const Picture& picture) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < picture.height(); ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < picture.width(); ++x) {
      const int index = picture.At(x, y);
      if (index == kTransparent) {
        raw.insert(raw.end(), {0, 0, 0, 0});
      } else {
        const Rgb& c = kVga[index];
        raw.insert(raw.end(), {c.r, c.g, c.b, 255});
      }
    }
  }
  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  constexpr size_t kMaxStored = 65535;
  for (size_t at = 0; at < raw.size() || at == 0; at += kMaxStored) {
    const size_t size = std::min(kMaxStored, raw.size() - at);
    const bool last = at + size >= raw.size();
    zlib.push_back(last ? 1 : 0);
    Put16(zlib, static_cast<std::uint32_t>(size));
    Put16(zlib, static_cast<std::uint32_t>(~size & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + size);
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32Big(zlib, (b << 16) | a);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32Big(header, picture.width());
  Put32Big(header, picture.height());
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", zlib);
  PngChunk(out, "IEND", {});
  return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "logo_generator: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace
}  // namespace lk

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--icon") {
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size < 16 || size > 1024) {
      std::fprintf(stderr, "%s: icon size '%s' is not a whole number of 16..1024\n", argv[0],
                   argv[2]);
      return 2;
    }
    return lk::WriteFile(argv[3], lk::EncodePngRgba(lk::DrawIcon(static_cast<int>(size)))) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n       %s --icon SIZE OUTPUT.png\n", argv[0],
                 argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = lk::WriteFile(dir + "/logo.bmp", lk::EncodeBmp4(lk::DrawLogo())) &&
                  lk::WriteFile(dir + "/lk_icon.png", lk::EncodePngRgba(lk::DrawIcon(32)));
  return ok ? 0 : 1;
}
