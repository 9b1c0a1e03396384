// The bundled view font's glyphs, and the canvas shown as a Qt image.
#include "qt/bundled_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qt/bundled_font.h"
#include "raster/font.h"
#include "raster/geometry.h"
#include "raster/primitives.h"
#include "raster_probes.h"

namespace lk {
namespace {

using colors::kBlue;
using colors::kLightGrey;
using colors::kRed;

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
