// The wheel search is built twice, for any processor and for the bit-count instruction: both
// builds must give the very same wheel from the same seed, thread count and round budget, and
// the search the program runs must be one of them.
#include <gtest/gtest.h>

#include <vector>

#include "core/wheel.h"
#include "core/wheel_search.h"

namespace lk {
namespace {

struct BuildsCase {
  int v;
  Promise promise;
  int threads;
  std::uint64_t rounds;
};

class WheelSearchBuildsTest : public ::testing::TestWithParam<BuildsCase> {};

TEST_P(WheelSearchBuildsTest, GiveTheSameWheel) {
  const BuildsCase c = GetParam();
  std::vector<int> numbers;
  for (int n = 1; n <= c.v; ++n) numbers.push_back(3 + 2 * n - (n > 10 ? 19 : 0));
  WheelSearchOptions options;
  options.threads = c.threads;
  options.max_rounds = c.rounds;
  options.seed = 17;
  options.target = 1;  // never reached: every round runs, every kind of thread takes its turns
  const WheelSearchResult portable = SearchWheelPortable(numbers, c.promise, options, nullptr, {});
  EXPECT_TRUE(ProveWheel(numbers, c.promise, portable.tickets).Keeps());
  EXPECT_FALSE(portable.reached_target);
  EXPECT_EQ(SearchWheel(numbers, c.promise, options).tickets, portable.tickets);
  if (!WheelSearchCanCountBits()) GTEST_SKIP() << "this processor has no bit-count instruction";
  const WheelSearchResult counting =
      SearchWheelCountingBits(numbers, c.promise, options, nullptr, {});
  EXPECT_EQ(counting.tickets, portable.tickets);
}

// Single tickets on one thread; the fixed-size, weighted and orbit threads with four and more;
// the few cycles of three for a short promise over many numbers, and the cycle of V - 1 places
// before them where its wheels land near the best known.
INSTANTIATE_TEST_SUITE_P(
    Promises, WheelSearchBuildsTest,
    ::testing::Values(BuildsCase{10, {4, 5}, 1, 8}, BuildsCase{12, {3, 3}, 4, 6},
                      BuildsCase{13, {4, 4}, 8, 4}, BuildsCase{16, {3, 4}, 6, 5},
                      BuildsCase{19, {3, 4}, 4, 3}, BuildsCase{13, {2, 2}, 3, 5}));

}  // namespace
}  // namespace lk
