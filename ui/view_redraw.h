// The dynamic part of a view a window redraws outside a paint, in place of a repaint.
#ifndef LK_UI_VIEW_REDRAW_H_
#define LK_UI_VIEW_REDRAW_H_

namespace lk {

enum class ViewRedraw {
  kCalendar,   // a selection window's calendar and count, after the date cursor moved
  kPatterns,   // the Conjunction/Patterns grid
  kSkipTable,  // the Skipping Habit Table, after TestedNumber or DrawsToTest changed
  kEntry,      // the entry window's grid, after a press on it
};

}  // namespace lk

#endif  // LK_UI_VIEW_REDRAW_H_
