// The Bresenham walk every line of the raster follows.
#ifndef LK_RASTER_LINE_WALK_H_
#define LK_RASTER_LINE_WALK_H_

#include <cstdlib>

namespace lk {

// The walk from (x1, y1) towards (x2, y2), the end point excluded: calls visit(step, x, y) for
// each line pixel in order.
template <typename Visit>
void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy;
  int x = x1;
  int y = y1;
  for (long long step = 0; x != x2 || y != y2; ++step) {
    visit(step, x, y);
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace lk

#endif  // LK_RASTER_LINE_WALK_H_
