#include "qt/zoom.h"

#include <QKeyEvent>
#include <algorithm>

namespace lk {

QRect ZoomedRect(const QRect& rect, int zoom) {
  return {rect.left() * zoom, rect.top() * zoom, rect.width() * zoom, rect.height() * zoom};
}

QRect UnzoomedRect(const QRect& rect, int zoom) {
  if (rect.isEmpty()) return {};
  // Widget coordinates are never negative here, so division rounds down as wanted.
  const int left = rect.left() / zoom;
  const int top = rect.top() / zoom;
  const int right = (rect.right() + 1 + zoom - 1) / zoom;  // exclusive, rounded up
  const int bottom = (rect.bottom() + 1 + zoom - 1) / zoom;
  return {left, top, right - left, bottom - top};
}

int FittingZoom(const QSize& available, const QSize& content, const QSize& frame) {
  if (content.width() <= 0 || content.height() <= 0) return 1;
  const int across = (available.width() - frame.width()) / content.width();
  const int down = (available.height() - frame.height()) / content.height();
  return std::max(1, std::min(across, down));
}

int NextZoom(int zoom, ZoomChange change, int largest) {
  largest = std::max(1, largest);
  switch (change) {
    case ZoomChange::kIn:
      return std::clamp(zoom + 1, 1, largest);
    case ZoomChange::kOut:
      return std::clamp(zoom - 1, 1, largest);
    case ZoomChange::kActual:
      break;
  }
  return 1;
}

std::optional<ZoomChange> ZoomKeyOf(const QKeyEvent& event) {
  // Shift is how most layouts reach '+', and the keypad adds its own flag.
  const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (mods != Qt::ControlModifier) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return ZoomChange::kIn;
    case Qt::Key_Minus:
      return ZoomChange::kOut;
    case Qt::Key_0:
      return ZoomChange::kActual;
    default:
      return std::nullopt;
  }
}

}  // namespace lk
