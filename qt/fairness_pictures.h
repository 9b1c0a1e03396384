// The fairness report's two pictures, painted with QPainter into any rectangle (a widget, an
// image for the saved report, a page): the 39 counts beside the expected count and its 95 %
// band, and the pooled skips beside the geometric law. The report saved as one web page.
#ifndef LK_QT_FAIRNESS_PICTURES_H_
#define LK_QT_FAIRNESS_PICTURES_H_

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include "core/fairness_tests.h"

class QPainter;

namespace lk {

enum class FairnessPicture { kCounts, kSkips };

// Paints `picture` of `report` into `area` (white ground, axes, labels, a title).
void PaintFairnessPicture(QPainter& painter, const QRect& area, FairnessPicture picture,
                          const FairnessReportData& report);
// The picture as an image of `size` pixels.
QImage FairnessPictureImage(FairnessPicture picture, const FairnessReportData& report,
                            QSize size = QSize(640, 320));
// A short description of the picture for readers who cannot see it.
QString FairnessPictureCaption(FairnessPicture picture, const FairnessReportData& report);

// The report as one self-contained web page: the verdict, the two pictures (PNG, inline) and
// the whole text.
QByteArray FairnessReportHtml(const FairnessReportData& report);

}  // namespace lk

#endif  // LK_QT_FAIRNESS_PICTURES_H_
