// The view font (Liberation Sans Bold, 14 px, unsmoothed, 16-px cells) rasterised once from the
// copy bundled into the binary, and the bridge from a Canvas to a QImage.
#ifndef LK_QT_BUNDLED_FONT_H_
#define LK_QT_BUNDLED_FONT_H_

#include <QImage>

#include "raster/canvas.h"
#include "raster/font.h"

namespace lk {

// The font every view draws its text with; built on first use, which needs a QGuiApplication.
const Font& BundledFont();

// A copy of the canvas pixels as an RGB32 image, for showing or saving.
QImage CanvasImage(const Canvas& canvas);

}  // namespace lk

#endif  // LK_QT_BUNDLED_FONT_H_
