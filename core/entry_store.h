// What saving the entry window's draw does to the store: the correction of one of the last 208
// draws or the append of the next one, worked on a copy so that it can be written out first.
#ifndef LK_CORE_ENTRY_STORE_H_
#define LK_CORE_ENTRY_STORE_H_

#include <variant>

#include "core/date_cursor.h"
#include "core/draw_store.h"

namespace lk {

// The archive index the entry cursor stands on: its copy of TotalDraws - 209 + RingCursor.
int EnteredDrawIndex(const DateCursor& cursor);

// `store` with `draw` saved at the entry cursor: RingCursor 1..208 corrects that draw, 209
// appends the next one. `store` is left as it is. Refused (StoreError) when the cursor was
// taken from a store of another size, lies outside 1..209, the draw is not five distinct
// ascending numbers 1..39, or the store is full.
std::variant<DrawStore, StoreError> WithEnteredDraw(const DrawStore& store,
                                                    const DateCursor& cursor,
                                                    const DrawRecord& draw);

// The entry cursor after a save that left the store with `total_draws`: its copy of the count
// follows, a correction keeps its row, an append moves to the new draw (RingCursor 208).
DateCursor CursorAfterEntry(const DateCursor& cursor, int total_draws);

}  // namespace lk

#endif  // LK_CORE_ENTRY_STORE_H_
