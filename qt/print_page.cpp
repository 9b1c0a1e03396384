/*
 * Lays out printed pages in the device's own pixels: a heading first, then either a picture scaled
 * into the room below it or lines of wrapped fixed-pitch text. DrawHeading returns the height it
 * used, and both page painters start their content under that. DrawPicturePage and DrawTextPage
 * need a painter that is already open, while PrintPicture opens and ends its own for a single
 * page. For text that runs over several pages, the index DrawTextPage returns is the `first` of
 * the next call.
 */
#include "qt/print_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/draw_calendar.h"
#include "core/number_text.h"

namespace lk {

namespace {

QFont HeadingFont(bool title) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(title ? 16 : 10);
  font.setBold(title);
  return font;
}

// DrawTextPage works out the characters per line from the width of one M, which holds only while
// every character is equally wide.
QFont FixedFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(9);
  return font;
}

// Draws the heading from the top of `page`; the height it took, a gap under it included.
int DrawHeading(QPainter& painter, const QRect& page, const PageHeading& heading) {
  int y = page.top();
  const QFont title_font = HeadingFont(true);
  const QFontMetricsF title_metrics(title_font, painter.device());
  painter.setPen(Qt::black);
  painter.setFont(title_font);
  // A text drawn at a point has its baseline there, so the ascent is added to keep its top at `y`.
  painter.drawText(QPointF(page.left(), y + title_metrics.ascent()), heading.title);
  y += static_cast<int>(std::ceil(title_metrics.lineSpacing() * 1.3));
  const QFont line_font = HeadingFont(false);
  const QFontMetricsF line_metrics(line_font, painter.device());
  painter.setFont(line_font);
  for (const QString& line : heading.lines) {
    painter.drawText(QPointF(page.left(), y + line_metrics.ascent()), line);
    y += static_cast<int>(std::ceil(line_metrics.lineSpacing()));
  }
  y += static_cast<int>(std::ceil(line_metrics.lineSpacing()));
  return y - page.top();
}

}  // namespace

QString HistoryRangeText(const DrawStore& store) {
  const DrawCalendar calendar(store);
  const int total = store.TotalDraws();
  // Must come before the dates are asked for: an empty history has no draw 0 and no last draw.
  if (total <= 0) return QStringLiteral("no draws");
  return QString::fromStdString(GroupedNumber(total) + (total == 1 ? " draw, " : " draws, ") +
                                calendar.WeekdayIsoDate(0) + " to " +
                                calendar.WeekdayIsoDate(total - 1));
}

QString WeekdayIsoText(const QDate& date) {
  // The C locale keeps the weekday in English whatever the user's locale is.
  return QLocale::c().toString(date, QStringLiteral("dddd yyyy-MM-dd"));
}

PageHeading PrintHeading(const std::string& title, const DrawStore& store, const QDate& today) {
  return {QString::fromStdString(title),
          {QStringLiteral("The draw history: ") + HistoryRangeText(store),
           QStringLiteral("Printed ") + WeekdayIsoText(today)}};
}

int WholeScale(const QSize& room, const QSize& picture) {
  // Also keeps the divisions below from dividing by zero.
  if (picture.isEmpty() || room.isEmpty()) return 0;
  // Whole divisions round down, and the tighter side decides: a 638 x 440 picture in a room of
  // 2000 x 1200 gives 3 and 2, so 2.
  return std::min(room.width() / picture.width(), room.height() / picture.height());
}

void DrawPicturePage(QPainter& painter, const QRect& page, const PageHeading& heading,
                     const QImage& picture) {
  const int used = DrawHeading(painter, page, heading);
  const QRect room(page.left(), page.top() + used, page.width(), page.height() - used);
  // A heading as tall as the page or taller leaves no room, and the page then carries the heading
  // alone.
  if (picture.isNull() || room.isEmpty()) return;
  QSize shown = picture.size();
  if (const int scale = WholeScale(room.size(), picture.size()); scale >= 1) {
    shown *= scale;
  } else {
    // Reached when the scale is 0: a 638 x 440 picture in a room of 319 x 400 becomes 319 x 220.
    shown.scale(room.size(), Qt::KeepAspectRatio);
  }
  const QRect target(room.left() + (room.width() - shown.width()) / 2,
                     room.top() + (room.height() - shown.height()) / 2, shown.width(),
                     shown.height());
  painter.save();
  // Each picture pixel a sharp block, on paper as on the screen, and in a PDF the very pixels
  // (never JPEG's approximation of them).
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.drawImage(target, picture);
  painter.restore();
}

// With a width of 12, "  alpha beta gamma" becomes "  alpha beta" and "  gamma": the space at
// index 12 is where the cut falls, and the two leading spaces are repeated.
QStringList WrapLine(const QString& line, int width) {
  if (width < 1 || line.size() <= width) return {line};
  // A continued line keeps the indentation of its first part.
  const qsizetype indent = std::min<qsizetype>(
      line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size(),
      width / 2);
  QStringList parts;
  QString rest = line;
  while (rest.size() > width) {
    // The search starts at index `width` itself, so a part may fill the width exactly when a space
    // follows it.
    qsizetype cut = rest.lastIndexOf(u' ', width);
    // A cut at or before the indentation would leave a rest no shorter than before, and the loop
    // would not end. This also catches the -1 of no space found.
    if (cut <= indent) cut = width;  // one word longer than the line: cut it
    parts << rest.left(cut);
    rest = QString(indent, u' ') + rest.mid(cut).trimmed();
  }
  parts << rest;
  return parts;
}

int DrawTextPage(QPainter& painter, const QRect& page, const PageHeading& heading,
                 const QStringList& lines, int first) {
  const int used = DrawHeading(painter, page, heading);
  const QFont font = FixedFont();
  const QFontMetricsF metrics(font, painter.device());
  // Set after DrawHeading, which leaves its own font on the painter.
  painter.setFont(font);
  const int width = static_cast<int>(page.width() / metrics.horizontalAdvance(u'M'));
  double y = page.top() + used;
  int i = first;
  for (; i < lines.size(); ++i) {
    // The parts of a wrapped line stay together: if they do not all fit, the whole line moves to
    // the next page.
    const QStringList parts = WrapLine(lines[i], width);
    // At least one line a page, so that a page too small still ends.
    if (i > first && y + metrics.lineSpacing() * parts.size() > page.bottom()) break;
    for (const QString& part : parts) {
      painter.drawText(QPointF(page.left(), y + metrics.ascent()), part);
      y += metrics.lineSpacing();
    }
  }
  // Equal to the number of lines once the last one is drawn, which tells the caller to stop.
  return static_cast<int>(i);
}

std::optional<QString> PrintPicture(QPagedPaintDevice& device, const PageHeading& heading,
                                    const QImage& picture) {
  QPainter painter;
  if (!painter.begin(&device)) return QStringLiteral("the printer could not be opened");
  const QRect page(0, 0, device.width(), device.height());
  DrawPicturePage(painter, page, heading, picture);
  // Ended by hand because the painter's destructor would end it too, but could not report a
  // failure.
  if (!painter.end()) return QStringLiteral("the printer did not take the page");
  return std::nullopt;
}

}  // namespace lk
