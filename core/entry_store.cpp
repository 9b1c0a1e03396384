#include "core/entry_store.h"

#include <string>

#include "core/draw_calendar.h"

namespace lk {

int EnteredDrawIndex(const DateCursor& cursor) {
  return cursor.TotalDraws - kNewDrawRow + cursor.RingCursor;
}

std::variant<DrawStore, StoreError> WithEnteredDraw(const DrawStore& store,
                                                    const DateCursor& cursor,
                                                    const DrawRecord& draw) {
  // A cursor from a store of another size would put the draw on the wrong date.
  if (cursor.TotalDraws != store.TotalDraws()) {
    return StoreError{"the selected date belongs to a history of " +
                      std::to_string(cursor.TotalDraws) + " draws, but " +
                      std::to_string(store.TotalDraws()) + " are stored"};
  }
  if (cursor.RingCursor < 1 || cursor.RingCursor > kNewDrawRow) {
    return StoreError{"row " + std::to_string(cursor.RingCursor) + " is neither one of the last " +
                      std::to_string(kRingSlots) + " draws nor the next draw"};
  }
  DrawStore updated = store;
  // The next draw of a history with its own dates goes on the day the window showed for it.
  std::optional<CivilDate> date;
  if (store.HasOwnDates()) date = DrawCalendar(store).NextDrawDay();
  const std::optional<StoreError> error = cursor.RingCursor == kNewDrawRow
                                              ? updated.AppendDraw(draw, date)
                                              : updated.CorrectDraw(EnteredDrawIndex(cursor), draw);
  if (error) return *error;
  return updated;
}

DateCursor CursorAfterEntry(const DateCursor& cursor, int total_draws) {
  DateCursor after = cursor;
  after.TotalDraws = total_draws;
  if (after.RingCursor == kNewDrawRow) after.RingCursor = kRingSlots;
  after.SelectedDraw = EnteredDrawIndex(after);
  return after;
}

}  // namespace lk
