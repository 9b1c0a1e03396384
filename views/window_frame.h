// The outline every view draws around its client area, a pen 3 pixels wide just inside the
// edge. The views differ only in its colour and in whether they wipe the inside with it
// (DrawBox over kWindowFrame) or leave the inside as it is (DrawFrame through its corners).
#ifndef LK_VIEWS_WINDOW_FRAME_H_
#define LK_VIEWS_WINDOW_FRAME_H_

#include "raster/geometry.h"

namespace lk {

inline constexpr Rect kWindowFrame{1, 1, 637, 439};
inline constexpr int kWindowFrameWidth = 3;
// DrawFrame's corners of the same outline: its far corner is the last pixel inside.
inline constexpr Point kWindowFrameCorner{kWindowFrame.left, kWindowFrame.top};
inline constexpr Point kWindowFrameFar{kWindowFrame.right - 1, kWindowFrame.bottom - 1};

}  // namespace lk

#endif  // LK_VIEWS_WINDOW_FRAME_H_
