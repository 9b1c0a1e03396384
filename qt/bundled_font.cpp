#include "qt/bundled_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstring>

namespace lk {
namespace {

constexpr int kCellHeight = 16;
constexpr int kPixelSize = 14;
constexpr char kFirstChar = ' ';
constexpr char kLastChar = '~';
// Letters are drawn slightly condensed: the layouts were made for a system font whose words
// run about six per cent narrower than Liberation Sans Bold, while its digits, spaces and signs
// have the same widths (digits 8 px), which number fields and columns depend on.
constexpr int kLetterStretch = 94;
// Room either side of the cell so that a glyph's overhang is rasterised and then cut off,
// rather than shifted into the cell.
constexpr int kMargin = 8;

class RasterFont final : public Font {
 public:
  RasterFont();
  int Height() const override { return kCellHeight; }
  const Glyph& GlyphOf(char c) const override {
    if (c < kFirstChar || c > kLastChar) c = ' ';
    return glyphs_[static_cast<std::size_t>(c - kFirstChar)];
  }

 private:
  std::array<Glyph, kLastChar - kFirstChar + 1> glyphs_;
};

QFont ViewQFont() {
  QString family = QStringLiteral("Liberation Sans");
  const int id =
      QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
  if (id >= 0) {
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) family = families.first();
  } else {
    qWarning("The bundled font could not be loaded; using the installed Liberation Sans");
  }
  QFont font(family);
  font.setPixelSize(kPixelSize);
  font.setWeight(QFont::Bold);
  font.setStyle(QFont::StyleNormal);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

RasterFont::RasterFont() {
  Q_ASSERT_X(QGuiApplication::instance() != nullptr, "BundledFont", "needs a QGuiApplication");
  const QFont font = ViewQFont();
  QFont letter_font = font;
  letter_font.setStretch(kLetterStretch);
  const QFontMetrics metrics(font);
  const QFontMetrics letter_metrics(letter_font);
  // The glyphs stand on a common baseline; a font taller than the cell loses its lowest rows
  // rather than shifting every glyph.
  const int baseline = std::min(metrics.ascent(), kCellHeight - 1);
  for (char c = kFirstChar; c <= kLastChar; ++c) {
    const QString text(QChar::fromLatin1(c));
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    Glyph& glyph = glyphs_[static_cast<std::size_t>(c - kFirstChar)];
    glyph.advance = std::max((letter ? letter_metrics : metrics).horizontalAdvance(text), 0);
    glyph.mask.assign(static_cast<std::size_t>(glyph.advance) * kCellHeight, 0);
    QImage image(glyph.advance + 2 * kMargin, kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::TextAntialiasing, false);
      painter.setFont(letter ? letter_font : font);
      painter.setPen(Qt::black);
      painter.drawText(kMargin, baseline, text);
    }
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < glyph.advance; ++x) {
        // Any grey left by the rasteriser counts as ink when it is darker than mid-grey.
        if (qGray(image.pixel(kMargin + x, y)) < 128) {
          glyph.mask[static_cast<std::size_t>(y * glyph.advance + x)] = 1;
        }
      }
    }
  }
}

}  // namespace

const Font& BundledFont() {
  static const RasterFont font;
  return font;
}

QImage CanvasImage(const Canvas& canvas) {
  // The canvas pixels are 0xFFRRGGBB, which is RGB32; copy() detaches from the canvas buffer.
  const QImage view(reinterpret_cast<const uchar*>(canvas.Bits()), Canvas::kWidth, Canvas::kHeight,
                    Canvas::kWidth * 4, QImage::Format_RGB32);
  return view.copy();
}

}  // namespace lk
