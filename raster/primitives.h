// The program's drawing primitives over a canvas: lines with a pen, rows of bars, boxes and
// frames, and the number texts of the views.
#ifndef LK_RASTER_PRIMITIVES_H_
#define LK_RASTER_PRIMITIVES_H_

#include <string>

#include "raster/geometry.h"

namespace lk {

class Canvas;

// A straight line from `from` to `to` with its own pen; the end point is not drawn, a wide pen
// is centred: each line pixel of the Bresenham walk stands for a width x width square.
void DrawLine(Canvas& dc, Point from, Point to, Pen pen);
// Exactly as DrawLine(dc, {xs[i], from_y}, {xs[i], to_y}, pen) for each i < count: a row of
// vertical bars of one pen, drawn together.
void DrawVerticalLines(Canvas& dc, const int* xs, int count, int from_y, int to_y, Pen pen);
// Exactly as dc.FillRect(ground, ground_color) and then DrawVerticalLines(...): a chart whose
// bars move draws its ground under them, each row written once where the ground's rows are
// those the lines cover.
void DrawVerticalLinesOnGround(Canvas& dc, const int* xs, int count, int from_y, int to_y, Pen pen,
                               const Rect& ground, Color ground_color);
// `box` filled light grey (right and bottom excluded) and outlined solid with the pen's width
// and colour along its inner edge; corners given the wrong way round mean the same box.
void DrawBox(Canvas& dc, Rect box, Pen pen);
// DrawBox(dc, box, pen), except that its light grey fill leaves `hole` as it was: a view that
// writes the hole over whole right after its fixed part keeps the hole out of that part.
void DrawBoxAround(Canvas& dc, Rect box, Pen pen, const Rect& hole);
// The closed outline through `corner`, (far.x, corner.y), `far` and (corner.x, far.y), as four
// lines with the pen; the inside is not touched.
void DrawFrame(Canvas& dc, Point corner, Point far, Pen pen);
// `value` right-aligned in `width` characters; a wider number keeps all its digits.
std::string NumText(int value, int width);

}  // namespace lk

#endif  // LK_RASTER_PRIMITIVES_H_
