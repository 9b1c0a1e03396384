// Tests of the draws windows' table: each window's rows follow from where it starts.
#include "ui/draws_window.h"

#include <gtest/gtest.h>

#include "core/draw_store.h"

namespace lk {
namespace {

TEST(WindowTables, SizesAndHalvesFollowTheStarts) {
  EXPECT_EQ(FindDrawsWindow(1)->start_row, 1);
  EXPECT_EQ(FindDrawsWindow(6)->start_row, kNewDrawRow);
  for (int d = 1; d <= 5; ++d) {
    EXPECT_EQ(FindDrawsWindow(d)->size, 209 - FindDrawsWindow(d)->start_row) << d;
    EXPECT_EQ(FindDrawsWindow(d)->half, (FindDrawsWindow(d)->size + 1) / 2) << d;
  }
  EXPECT_EQ(FindDrawsWindow(5)->start_row, 196);
  EXPECT_EQ(FindDrawsWindow(5)->size, 13);
}

}  // namespace
}  // namespace lk
