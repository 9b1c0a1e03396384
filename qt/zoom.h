// Whole-number zoom of the program windows: every canvas pixel shown as a zoom x zoom block,
// and the keys that change it.
#ifndef LK_QT_ZOOM_H_
#define LK_QT_ZOOM_H_

#include <QRect>
#include <QSize>
#include <optional>

class QKeyEvent;

namespace lk {

// A step of the zoom every window is shown at.
enum class ZoomChange { kIn, kOut, kActual };

// The widget rectangle that shows canvas rectangle `rect` at `zoom`.
QRect ZoomedRect(const QRect& rect, int zoom);
// The canvas rectangle a widget rectangle at `zoom` shows any part of.
QRect UnzoomedRect(const QRect& rect, int zoom);

// The largest whole zoom, at least 1, at which a window whose content is `content` at 1x
// (growing with the zoom) and whose frame adds `frame` (not growing) fits into `available`.
int FittingZoom(const QSize& available, const QSize& content, const QSize& frame);

// The zoom `change` leads to from `zoom`, within 1..`largest`.
int NextZoom(int zoom, ZoomChange change, int largest);

// The zoom step of a key press: Ctrl++ and Ctrl+= zoom in, Ctrl+- out, Ctrl+0 back to 1x
// (on the main keys and the keypad); none for any other key.
std::optional<ZoomChange> ZoomKeyOf(const QKeyEvent& event);

}  // namespace lk

#endif  // LK_QT_ZOOM_H_
