#include "qt/fairness_pictures.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/number_text.h"

namespace lk {

namespace {

const QColor kInBand(70, 110, 170);
const QColor kOutOfBand(200, 60, 50);
const QColor kBand(200, 230, 200);
const QColor kLaw(20, 120, 40);
const QColor kAxis(60, 60, 60);
const QColor kGrid(225, 225, 225);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts`.
double NiceStep(double range, int parts) {
  if (range <= 0) return 1;
  const double raw = range / parts;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The frame of a chart: title, plot area, the y axis with its grid and labels.
struct Chart {
  QRect plot;
  double top = 1;  // the value at the top of the plot

  double Y(double v) const { return plot.bottom() - v / top * plot.height(); }
};

Chart FrameChart(QPainter& p, const QRect& area, const QString& title, const QString& legend,
                 double largest) {
  p.fillRect(area, Qt::white);
  const QFontMetrics fm(p.font());
  const int line = fm.height();
  Chart c;
  const double step = NiceStep(std::max(1.0, largest), 5);
  c.top = std::max(step, std::ceil(largest * 1.08 / step) * step);
  const int label_width = fm.horizontalAdvance(QString::number(c.top, 'f', 0)) + 8;
  const QRect legend_box(area.left() + 6, area.top() + 2 + line, area.width() - 12, 2 * line);
  const int legend_lines =
      fm.boundingRect(legend_box, Qt::TextWordWrap, legend).height() > line ? 2 : 1;
  const int head = (1 + legend_lines) * line + 6;
  c.plot = QRect(area.left() + label_width + 4, area.top() + head, area.width() - label_width - 14,
                 area.height() - head - line - 10);
  p.setPen(kAxis);
  QFont bold = p.font();
  bold.setBold(true);
  p.save();
  p.setFont(bold);
  p.drawText(QRect(area.left() + 6, area.top() + 2, area.width() - 12, line),
             Qt::AlignLeft | Qt::AlignVCenter, title);
  p.restore();
  p.drawText(legend_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, legend);
  for (double v = 0; v <= c.top + step / 2; v += step) {
    const int y = static_cast<int>(std::lround(c.Y(v)));
    p.setPen(kGrid);
    p.drawLine(c.plot.left(), y, c.plot.right(), y);
    p.setPen(kAxis);
    p.drawText(QRect(area.left(), y - line / 2, label_width, line),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', 0));
  }
  p.setPen(kAxis);
  p.drawLine(c.plot.bottomLeft(), c.plot.bottomRight());
  p.drawLine(c.plot.bottomLeft(), c.plot.topLeft());
  return c;
}

void PaintCounts(QPainter& p, const QRect& area, const FairnessReportData& r) {
  int largest = r.band_high;
  for (int n = 1; n <= kNumberCount; ++n) {
    largest = std::max(largest, r.alone[static_cast<std::size_t>(n)].count);
  }
  const Chart c = FrameChart(p, area, QStringLiteral("How often each number was drawn"),
                             FairnessPictureCaption(FairnessPicture::kCounts, r), largest);
  const double slot = static_cast<double>(c.plot.width()) / kNumberCount;
  // The band where a fair number's count falls 95 % of the time, and the expected count.
  const QRectF band(c.plot.left() + 1, c.Y(r.band_high), c.plot.width() - 1,
                    c.Y(r.band_low) - c.Y(r.band_high));
  p.fillRect(band, kBand);
  const QFontMetrics fm(p.font());
  const bool every = slot >= fm.horizontalAdvance(QStringLiteral("39")) + 2;
  for (int n = 1; n <= kNumberCount; ++n) {
    const NumberAlone& a = r.alone[static_cast<std::size_t>(n)];
    const bool out = a.count < r.band_low || a.count > r.band_high;
    const double x = c.plot.left() + (n - 1) * slot;
    const QRectF bar(x + slot * 0.18, c.Y(a.count), slot * 0.64, c.plot.bottom() - c.Y(a.count));
    p.fillRect(bar, out ? kOutOfBand : kInBand);
    if (every || n % 2 == 1) {
      p.setPen(kAxis);
      p.drawText(QRectF(x - slot, c.plot.bottom() + 2, 3 * slot, fm.height()), Qt::AlignHCenter,
                 QString::number(n));
    }
  }
  QPen law(kLaw, 2, Qt::DashLine);
  p.setPen(law);
  const double y = c.Y(r.expected_count);
  p.drawLine(QPointF(c.plot.left() + 1, y), QPointF(c.plot.right(), y));
}

void PaintSkips(QPainter& p, const QRect& area, const FairnessReportData& r) {
  const std::vector<int>& seen = r.tally.skips;
  const std::vector<double>& law = r.skip_expected;
  double largest = 1;
  for (std::size_t g = 0; g < seen.size(); ++g) {
    largest = std::max({largest, static_cast<double>(seen[g]), g < law.size() ? law[g] : 0.0});
  }
  const Chart c = FrameChart(p, area, QStringLiteral("Skips between two draws of a number"),
                             FairnessPictureCaption(FairnessPicture::kSkips, r), largest);
  if (seen.empty()) return;
  const int bins = static_cast<int>(seen.size());
  const double slot = static_cast<double>(c.plot.width()) / bins;
  const QFontMetrics fm(p.font());
  const int label_every =
      std::max(1, static_cast<int>(std::ceil((fm.horizontalAdvance(QStringLiteral("00+")) + 6) /
                                             std::max(1.0, slot))));
  for (int g = 0; g < bins; ++g) {
    const double x = c.plot.left() + g * slot;
    const int count = seen[static_cast<std::size_t>(g)];
    p.fillRect(QRectF(x + slot * 0.12, c.Y(count), slot * 0.76, c.plot.bottom() - c.Y(count)),
               kInBand);
    const bool tail = g == bins - 1;
    if (g % label_every == 0 || tail) {
      p.setPen(kAxis);
      p.drawText(QRectF(x - slot * 2, c.plot.bottom() + 2, slot * 5, fm.height()), Qt::AlignHCenter,
                 QString::number(g) + (tail ? QStringLiteral("+") : QString()));
    }
  }
  // The geometric law, bin by bin; the pooled tail stands apart, a dash over its bar.
  p.setRenderHint(QPainter::Antialiasing, true);
  const int laws = std::min(bins, static_cast<int>(law.size()));
  auto at = [&](int g) {
    return QPointF(c.plot.left() + (g + 0.5) * slot, c.Y(law[static_cast<std::size_t>(g)]));
  };
  QPainterPath path;
  for (int g = 0; g + 1 < laws; ++g) {
    if (g == 0) {
      path.moveTo(at(g));
    } else {
      path.lineTo(at(g));
    }
  }
  p.setPen(QPen(kLaw, 2));
  p.drawPath(path);
  if (laws > 1) {
    const QPointF tail = at(laws - 1);
    p.drawLine(QPointF(tail.x() - slot * 0.45, tail.y()),
               QPointF(tail.x() + slot * 0.45, tail.y()));
  }
  p.setBrush(kLaw);
  for (int g = 0; g + 1 < laws; ++g) p.drawEllipse(at(g), 2, 2);
}

}  // namespace

QString FairnessPictureCaption(FairnessPicture picture, const FairnessReportData& r) {
  if (picture == FairnessPicture::kCounts) {
    return QStringLiteral(
               "Dashes: %1 expected. Green: %2..%3, where 95 % of fair counts fall. "
               "Red: outside it.")
        .arg(r.expected_count, 0, 'f', 1)
        .arg(r.band_low)
        .arg(r.band_high);
  }
  return QStringLiteral(
             "Bars: %1 skips of 0, 1, 2 ... draws running. Line: the geometric law "
             "of a fair draw.")
      .arg(Q(GroupedNumber(r.tally.gaps)));
}

void PaintFairnessPicture(QPainter& painter, const QRect& area, FairnessPicture picture,
                          const FairnessReportData& report) {
  painter.save();
  painter.setClipRect(area);
  if (picture == FairnessPicture::kCounts) {
    PaintCounts(painter, area, report);
  } else {
    PaintSkips(painter, area, report);
  }
  painter.restore();
}

QImage FairnessPictureImage(FairnessPicture picture, const FairnessReportData& report, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintFairnessPicture(painter, image.rect(), picture, report);
  return image;
}

QByteArray FairnessReportHtml(const FairnessReportData& report) {
  auto png = [&report](FairnessPicture picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FairnessPictureImage(picture, report, QSize(760, 360)).save(&buffer, "PNG");
    return QStringLiteral(
               "<p><img src=\"data:image/png;base64,%1\" width=\"760\" height=\"360\" "
               "alt=\"%2\"></p>\n")
        .arg(QString::fromLatin1(bytes.toBase64()),
             FairnessPictureCaption(picture, report).toHtmlEscaped());
  };
  QString html = QStringLiteral(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Fairness report</title>\n</head>\n<body>\n");
  html += QStringLiteral("<h1>") + Q(FairnessVerdict(report)).toHtmlEscaped() +
          QStringLiteral("</h1>\n<p>") + Q(FairnessMeaning(report)).toHtmlEscaped() +
          QStringLiteral("</p>\n");
  html += png(FairnessPicture::kCounts);
  html += png(FairnessPicture::kSkips);
  html += QStringLiteral("<pre>") + Q(FairnessReportText(report)).toHtmlEscaped() +
          QStringLiteral("</pre>\n</body>\n</html>\n");
  return html.toUtf8();
}

}  // namespace lk
