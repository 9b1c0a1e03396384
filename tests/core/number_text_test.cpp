// Numbers as messages write them.
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

TEST(GroupedNumber, PutsCommasBetweenThousands) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(53248), "53,248");
  EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}
}  // namespace
}  // namespace lk
