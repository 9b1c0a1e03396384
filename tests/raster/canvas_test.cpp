// Pixel tests of the canvas's own writes: text, the clip, pictures and runs of pixels.
#include "raster/canvas.h"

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

// --- text --------------------------------------------------------------------------------------

TEST(TextTest, CellIsOpaqueAndInkUsesTheTextColour) {
  const TinyFont font;
  Canvas dc = ScribbledCanvas();
  dc.SetFont(&font);
  dc.SetBkColor(kLightGrey);
  dc.SetTextColor(colors::kDarkRed);
  dc.TextOut(20, 30, "AB A", 4);
  // Cell: 3 + 2 + 2 + 3 = 10 wide, 4 high, from (20, 30).
  const std::vector<std::string> expected = {
      "#..##..#..",
      ".#.##...#.",
      "..###....#",
      "...##.....",
  };
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 10; ++col) {
      const Color want =
          expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#'
              ? colors::kDarkRed
              : kLightGrey;
      EXPECT_EQ(dc.PixelColor(20 + col, 30 + row), want) << col << "," << row;
    }
  }
  // Nothing outside the cell changes.
  const Canvas before = ScribbledCanvas();
  for (const Point& p : {Point{19, 30}, Point{30, 30}, Point{25, 29}, Point{25, 34}}) {
    EXPECT_EQ(dc.PixelColor(p.x, p.y), before.PixelColor(p.x, p.y)) << p.x << "," << p.y;
  }
  EXPECT_EQ(dc.TextWidth("AB A", 4), 10);
}

// Text in more pairs of colours than the canvas keeps glyphs for, each pair again after others
// took its place, draws what a canvas that never drew text before draws.
TEST(TextTest, ManyColourPairsDrawWhatAFreshCanvasDraws) {
  Canvas dc = ScribbledCanvas();
  dc.SetFont(&BundledFont());
  const std::array<Color, 5> inks = {colors::kDarkRed, kBlue, colors::kYellow, colors::kNavy,
                                     colors::kPurple};
  const std::array<Color, 3> papers = {kLightGrey, colors::kCyan, kRed};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 15; ++i) {
      const Color ink = inks[static_cast<std::size_t>(i % 5)];
      const Color paper = papers[static_cast<std::size_t>(i / 5)];
      const int x = 7 + 41 * i;
      const int y = 20 + 60 * round + (i % 3) * 17;
      const std::string text = "Cor=" + std::to_string(i * 7 + round) + "%}";
      Canvas fresh = ScribbledCanvas();
      fresh.SetFont(&BundledFont());
      for (Canvas* c : {&dc, &fresh}) {
        c->SetTextColor(ink);
        c->SetBkColor(paper);
        c->TextOut(x, y, text);
      }
      const Rect cell = dc.TextCell(x, y, text, static_cast<int>(text.size()));
      EXPECT_TRUE(SamePixels(dc, fresh, cell)) << "round " << round << " text " << i;
    }
  }
}

TEST(TextTest, HidesABarUnderItsCell) {
  Canvas dc;
  dc.SetFont(&BundledFont());
  DrawLine(dc, {60, 10}, {60, 300}, SolidPen(5, kBlue));
  dc.SetTextColor(colors::kBlack);
  dc.TextOut(50, 100, NumText(39, 3), 3);
  const int width = dc.TextWidth(" 39", 3);
  EXPECT_FALSE(RectIs(dc, {50, 100, 50 + width, 116}, kLightGrey));  // there is ink
  for (int y = 100; y < 116; ++y) {
    for (int x = 50; x < 50 + width; ++x) {
      const Color c = dc.PixelColor(x, y);
      EXPECT_TRUE(c == kLightGrey || c == colors::kBlack) << x << "," << y;
    }
  }
  EXPECT_EQ(dc.PixelColor(60, 99), kBlue);
  EXPECT_EQ(dc.PixelColor(60, 116), kBlue);
}

struct CountCase {
  std::string text;
  int count;
  int drawn;  // characters expected on the canvas
};

class TextCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(TextCountTest, DrawsTheFirstCountCharacters) {
  const CountCase c = GetParam();
  const TinyFont font;
  Canvas dc;
  dc.SetFont(&font);
  dc.SetBkColor(kBlue);  // so that the cell shows
  dc.TextOut(100, 100, c.text, c.count);
  // Every character of TinyFont used here ('B') is 2 wide.
  const std::vector<Point> painted = PaintedPixels(dc, kLightGrey);
  EXPECT_EQ(static_cast<int>(painted.size()), c.drawn * 2 * 4);
  EXPECT_EQ(dc.TextWidth(c.text, c.count), c.drawn * 2);
  // The cell it names is exactly what was painted.
  const Rect cell = dc.TextCell(100, 100, c.text, c.count);
  EXPECT_EQ(cell.Width() * cell.Height(), static_cast<int>(painted.size()));
  for (const Point& p : painted) EXPECT_TRUE(cell.Contains(p.x, p.y)) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Counts, TextCountTest,
                         ::testing::Values(CountCase{"BBBB", 4, 4}, CountCase{"BBBB", 2, 2},
                                           CountCase{"BBBB", 9, 4}, CountCase{"BBBB", 0, 0},
                                           CountCase{"BBBB", -3, 0}, CountCase{"", 5, 0}));

TEST(TextTest, WithoutAFontNothingIsDrawn) {
  Canvas dc;
  dc.SetBkColor(kBlue);
  dc.TextOut(10, 10, "Exit", 4);
  EXPECT_TRUE(PaintedPixels(dc, kLightGrey).empty());
  EXPECT_EQ(dc.TextWidth("Exit", 4), 0);
}

// --- clipping ----------------------------------------------------------------------------------

struct ClipCase {
  const char* name;
  std::function<void(Canvas&)> draw;
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

// Inside the clip the result is what the unclipped drawing gives; outside nothing changes.
TEST_P(ClipTest, OnlyPixelsInsideTheClipChange) {
  const Rect clip{100, 80, 300, 200};
  const Canvas before = ScribbledCanvas();
  Canvas full = before;
  full.SetFont(&BundledFont());
  GetParam().draw(full);
  Canvas clipped = before;
  clipped.SetFont(&BundledFont());
  clipped.SetClip(clip);
  GetParam().draw(clipped);

  int changed_inside = 0;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      const Color want = clip.Contains(x, y) ? full.PixelColor(x, y) : before.PixelColor(x, y);
      ASSERT_EQ(clipped.PixelColor(x, y), want) << "pixel " << x << "," << y;
      if (clip.Contains(x, y) && want != before.PixelColor(x, y)) ++changed_inside;
    }
  }
  // The drawing did reach into the clip, and out of it, so the test shows something.
  EXPECT_GT(changed_inside, 0);
  EXPECT_NE(AsSet(PaintedPixels(full, kOldInk)), AsSet(PaintedPixels(clipped, kOldInk)));
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, ClipTest,
    ::testing::Values(ClipCase{"ThinLine",
                               [](Canvas& dc) {
                                 DrawLine(dc, {20, 20}, {400, 300}, SolidPen(1, kRed));
                               }},
                      ClipCase{"WideLine",
                               [](Canvas& dc) {
                                 DrawLine(dc, {50, 150}, {500, 150}, SolidPen(5, kRed));
                               }},
                      ClipCase{"DottedLine",
                               [](Canvas& dc) {
                                 DrawLine(dc, {200, 0}, {200, 439}, DottedPen(1, kRed));
                               }},
                      ClipCase{"Polyline",
                               [](Canvas& dc) {
                                 dc.SelectPen({PenStyle::kSolid, 4, kBlue});
                                 dc.MoveTo(50, 50);
                                 dc.LineTo(250, 250);
                                 dc.LineTo(400, 100);
                               }},
                      ClipCase{"Box",
                               [](Canvas& dc) {
                                 DrawBox(dc, {1, 1, 637, 439}, SolidPen(3, kRed));
                               }},
                      ClipCase{"BoxAcrossTheEdge",
                               [](Canvas& dc) {
                                 DrawBox(dc, {250, 150, 350, 250}, SolidPen(5, kRed));
                               }},
                      ClipCase{"Frame",
                               [](Canvas& dc) {
                                 DrawFrame(dc, {90, 70}, {250, 190}, SolidPen(3, kRed));
                               }},
                      ClipCase{"Text",
                               [](Canvas& dc) {
                                 dc.SetTextColor(colors::kBlack);
                                 dc.TextOut(60, 90, "Frequency Analyzer 0123456789 over the edge",
                                            43);
                               }},
                      ClipCase{"Bitmap",
                               [](Canvas& dc) { dc.DrawBitmap(250, 150, Checkerboard(186, 180)); }},
                      ClipCase{"FillRect",
                               [](Canvas& dc) {
                                 dc.FillRect({0, 0, 200, 150}, kBlue);
                               }}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Clip edges at every column and row through the glyphs: inside the clip the unclipped
// text, outside the old picture, for cuts through a glyph's ink and through its blank cells.
TEST(TextClipTest, EveryCutThroughTheGlyphsKeepsTheUnclippedPixels) {
  const Canvas before = ScribbledCanvas();
  Canvas full = before;
  full.SetFont(&BundledFont());
  full.SetTextColor(colors::kBlack);
  full.TextOut(60, 90, "W8g|Aj 17", 9);
  const int right = 60 + full.TextWidth("W8g|Aj 17", 9);
  for (int cut = 57; cut <= right + 2; ++cut) {
    for (const Rect& clip : {Rect{cut, 0, Canvas::kWidth, Canvas::kHeight}, Rect{0, 0, cut, 440},
                             Rect{cut, cut - 60 + 85, cut + 3, cut - 60 + 95}}) {
      Canvas clipped = before;
      clipped.SetFont(&BundledFont());
      clipped.SetTextColor(colors::kBlack);
      clipped.SetClip(clip);
      clipped.TextOut(60, 90, "W8g|Aj 17", 9);
      for (int y = 85; y < 110; ++y) {
        for (int x = 55; x < right + 5; ++x) {
          const Color want = clip.Contains(x, y) ? full.PixelColor(x, y) : before.PixelColor(x, y);
          ASSERT_EQ(clipped.PixelColor(x, y), want)
              << "pixel " << x << "," << y << " clip " << clip.left << "," << clip.top << ","
              << clip.right << "," << clip.bottom;
        }
      }
    }
  }
}

TEST(ClipRectTest, SetClipIntersectsWithTheSurfaceAndClearClipLiftsIt) {
  Canvas dc;
  const Rect surface{0, 0, Canvas::kWidth, Canvas::kHeight};
  EXPECT_EQ(dc.Clip(), surface);
  dc.SetClip({-20, 400, 700, 900});
  EXPECT_EQ(dc.Clip(), (Rect{0, 400, Canvas::kWidth, Canvas::kHeight}));
  dc.ClearClip();
  EXPECT_EQ(dc.Clip(), surface);
}

TEST(ClipRectTest, NothingIsDrawnOffTheSurface) {
  // Drawing that runs off every edge must stay within the buffer and paint what is on it.
  Canvas dc;
  DrawLine(dc, {-50, -50}, {700, 700}, SolidPen(5, kRed));
  DrawBox(dc, {-10, 200, 10, 230}, SolidPen(3, kBlue));
  dc.DrawBitmap(600, 400, Checkerboard(100, 100));
  dc.DrawBitmap(-90, -90, Checkerboard(100, 100));
  EXPECT_EQ(dc.PixelColor(100, 100), kRed);
  EXPECT_EQ(dc.PixelColor(9, 210), kBlue);
  EXPECT_EQ(dc.PixelColor(11, 210), kLightGrey);
  EXPECT_EQ(dc.PixelColor(637, 439), Color::FromArgb(Checkerboard(100, 100).pixels[39 * 100 + 37]));
  EXPECT_EQ(dc.PixelColor(0, 0), Color::FromArgb(Checkerboard(100, 100).pixels[90 * 100 + 90]));
}

// --- pictures --------------------------------------------------------------------------------

TEST(BitmapTest, CopiedWholeAtItsTopLeft) {
  Canvas dc;
  const Bitmap logo = Checkerboard(186, 180);
  dc.DrawBitmap(30, 20, logo);
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      ASSERT_EQ(dc.Pixel(30 + x, 20 + y), logo.pixels[static_cast<std::size_t>(y * 186 + x)])
          << x << "," << y;
    }
  }
  EXPECT_EQ(PaintedPixels(dc, kLightGrey).size(), 186u * 180u);
}

TEST(BitmapTest, PixelArrayShorterThanItsSizeIsNotDrawn) {
  Canvas dc;
  Bitmap bad = Checkerboard(50, 50);
  bad.height = 60;
  dc.DrawBitmap(10, 10, bad);
  EXPECT_TRUE(PaintedPixels(dc, kLightGrey).empty());
}

// --- pixel runs ----------------------------------------------------------------------------------

const Rect kWholeSurface{0, 0, Canvas::kWidth, Canvas::kHeight};

struct PixelRunCase {
  Point first;
  Point step;
  int count;
  Rect clip;
};

class PixelRunTest : public ::testing::TestWithParam<PixelRunCase> {};

// A run of pixels is exactly its pixels set one by one, whichever way it steps and however
// the clip cuts it.
TEST_P(PixelRunTest, SetsWhatSingleSetPixelsSet) {
  const PixelRunCase& c = GetParam();
  Canvas got = ScribbledCanvas();
  Canvas want = got;
  got.SetClip(c.clip);
  want.SetClip(c.clip);
  got.SetPixels(c.first, c.step, c.count, kRed);
  for (int i = 0; i < c.count; ++i) {
    want.SetPixel(c.first.x + i * c.step.x, c.first.y + i * c.step.y, kRed);
  }
  EXPECT_TRUE(SamePixels(got, want, {0, 0, Canvas::kWidth, Canvas::kHeight}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PixelRunTest,
    ::testing::Values(PixelRunCase{{8, 220}, {2, 0}, 301, kWholeSurface},
                      PixelRunCase{{610, 220}, {-2, 0}, 301, {100, 0, 501, 440}},
                      PixelRunCase{{40, 5}, {0, 2}, 176, {0, 100, 638, 351}},
                      PixelRunCase{{40, 439}, {0, -2}, 300, {0, 7, 638, 440}},
                      PixelRunCase{{-50, -30}, {3, 2}, 400, {10, 20, 400, 300}},
                      PixelRunCase{{637, 0}, {-7, 5}, 100, kWholeSurface},
                      PixelRunCase{{300, 200}, {0, 0}, 5, kWholeSurface},
                      PixelRunCase{{300, 200}, {0, 0}, 5, {0, 0, 300, 440}},
                      PixelRunCase{{100, 100}, {2, 0}, 0, kWholeSurface},
                      PixelRunCase{{100, 100}, {2, 0}, -3, kWholeSurface},
                      PixelRunCase{{0, 50}, {1, 0}, 638, {5, 50, 6, 51}},
                      PixelRunCase{{700, 50}, {1, 0}, 60, kWholeSurface}));

struct RowsCase {
  int top;
  std::vector<RowSpan> spans;
  Rect clip;
};

class FillRowsTest : public ::testing::TestWithParam<RowsCase> {};

// Rows filled span by span are exactly one-row rectangles, however the clip cuts them.
TEST_P(FillRowsTest, FillsWhatOneRowRectanglesFill) {
  const RowsCase& c = GetParam();
  Canvas got = ScribbledCanvas();
  Canvas want = got;
  got.SetClip(c.clip);
  want.SetClip(c.clip);
  got.FillRows(c.top, c.spans.data(), static_cast<int>(c.spans.size()), kRed);
  for (std::size_t i = 0; i < c.spans.size(); ++i) {
    const int y = c.top + static_cast<int>(i);
    want.FillRect({c.spans[i].left, y, c.spans[i].right, y + 1}, kRed);
  }
  EXPECT_TRUE(SamePixels(got, want, kWholeSurface));
}

INSTANTIATE_TEST_SUITE_P(
    Spans, FillRowsTest,
    ::testing::Values(
        RowsCase{100, {{10, 14}, {11, 15}, {12, 16}}, kWholeSurface},
        // Empty and backwards spans, a span across a 64-pixel boundary.
        RowsCase{50, {{20, 20}, {30, 25}, {60, 70}, {0, 638}}, kWholeSurface},
        // Cut by the clip on every side, rows above and below it.
        RowsCase{78, {{90, 120}, {95, 125}, {99, 130}, {100, 101}, {150, 160}}, {100, 80, 130, 81}},
        RowsCase{-3, {{-10, 5}, {630, 700}, {600, 640}, {1, 2}}, kWholeSurface},
        RowsCase{437, {{5, 9}, {5, 9}, {5, 9}, {5, 9}, {5, 9}}, kWholeSurface},
        RowsCase{200, {{5, 9}}, {0, 0, 0, 0}}));

}  // namespace
}  // namespace lk
