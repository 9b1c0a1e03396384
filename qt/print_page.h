// Pages of print: a heading of a few lines over a window's picture, magnified by a whole
// number so that its pixels stay sharp, or over lines of plain text.
#ifndef LK_QT_PRINT_PAGE_H_
#define LK_QT_PRINT_PAGE_H_

#include <QDate>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "core/draw_store.h"

class QPainter;
class QPagedPaintDevice;

namespace lk {

struct PageHeading {
  QString title;      // in bold, larger
  QStringList lines;  // under it
};

// "602 draws, Friday 1991-05-24 to Tuesday 1997-02-25": the history's range.
QString HistoryRangeText(const DrawStore& store);
// "Friday 2026-12-25".
QString WeekdayIsoText(const QDate& date);

// The heading of a printed window: its title, the history's range and the day of printing.
PageHeading PrintHeading(const std::string& title, const DrawStore& store, const QDate& today);

// The largest whole number by which `picture` fits into `room`; 0 when not even 1x fits.
int WholeScale(const QSize& room, const QSize& picture);

// Draws `heading` at the top of `page` (device pixels) and `picture` centred in the room under
// it, magnified by WholeScale (or shrunk to fit when even 1x does not), unsmoothed.
void DrawPicturePage(QPainter& painter, const QRect& page, const PageHeading& heading,
                     const QImage& picture);

// `line` cut at spaces into parts of at most `width` characters, each part after the first
// indented as the line is.
QStringList WrapLine(const QString& line, int width);

// Draws `heading` and then as many of `lines` from `first` as fit on `page`, in a fixed-pitch
// font, each cut to the page's width; the index of the first line left for the next page.
int DrawTextPage(QPainter& painter, const QRect& page, const PageHeading& heading,
                 const QStringList& lines, int first);

// Prints one page with `heading` over `picture` on `device` (a printer or a PDF file); the
// reason when the device cannot be painted on.
std::optional<QString> PrintPicture(QPagedPaintDevice& device, const PageHeading& heading,
                                    const QImage& picture);

}  // namespace lk

#endif  // LK_QT_PRINT_PAGE_H_
