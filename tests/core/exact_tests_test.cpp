// Tests of the exact laws: the tiers against a count over every possible draw, the binomial test
// against sums over every count and a hand-worked value, Holm against a hand-worked table.
#include "core/exact_tests.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace lk {
namespace {

TEST(ExactTests, ChooseIsExact) {
  EXPECT_EQ(Choose(39, 5), kPossibleDraws);
  EXPECT_EQ(Choose(34, 3), 5984u);
  EXPECT_EQ(Choose(62, 31), 465428353255261088u);
  EXPECT_EQ(Choose(5, 6), 0u);
  EXPECT_EQ(Choose(5, -1), 0u);
  EXPECT_EQ(Choose(0, 0), 1u);
}

TEST(ExactTests, TiersMatchACountOverEveryDraw) {
  // The ticket 1 2 3 4 5 against each of the 575,757 draws.
  std::array<std::uint64_t, 6> ways{};
  std::uint64_t draws = 0;
  for (int a = 1; a <= 39; ++a)
    for (int b = a + 1; b <= 39; ++b)
      for (int c = b + 1; c <= 39; ++c)
        for (int d = c + 1; d <= 39; ++d)
          for (int e = d + 1; e <= 39; ++e) {
            ++draws;
            ++ways[static_cast<std::size_t>((a <= 5) + (b <= 5) + (c <= 5) + (d <= 5) + (e <= 5))];
          }
  EXPECT_EQ(draws, kPossibleDraws);
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(MatchWays(k), ways[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(MatchWays(4), 170u);
  EXPECT_EQ(MatchWays(3), 5610u);
  EXPECT_EQ(MatchWays(2), 59840u);
  EXPECT_EQ(MatchWays(6), 0u);
  EXPECT_DOUBLE_EQ(MatchProbability(5), 1.0 / 575757);
}

// The two-sided p as a plain sum over every count no more likely than k.
double SummedTwoSidedP(int k, int n, double p) {
  const double limit = BinomialPmf(k, n, p) * (1 + 1e-7);
  double total = 0;
  for (int i = 0; i <= n; ++i) {
    if (BinomialPmf(i, n, p) <= limit) total += BinomialPmf(i, n, p);
  }
  return std::min(total, 1.0);
}

struct BinomialCase {
  int k, n;
  double p;
};

class TwoSidedP : public ::testing::TestWithParam<BinomialCase> {};

TEST_P(TwoSidedP, EqualsTheSumOverEveryCount) {
  const BinomialCase c = GetParam();
  EXPECT_NEAR(BinomialTwoSidedP(c.k, c.n, c.p), SummedTwoSidedP(c.k, c.n, c.p), 1e-9)
      << c.k << " of " << c.n << " at " << c.p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoSidedP,
    ::testing::Values(BinomialCase{3, 10, 0.5}, BinomialCase{7, 10, 0.5}, BinomialCase{5, 10, 0.5},
                      BinomialCase{0, 10, 0.5}, BinomialCase{10, 10, 0.5},
                      BinomialCase{0, 9535, 1.0 / 575757}, BinomialCase{2, 9535, 1.0 / 575757},
                      BinomialCase{0, 9535, 170.0 / 575757}, BinomialCase{9, 9535, 170.0 / 575757},
                      BinomialCase{1300, 9535, 5.0 / 39}, BinomialCase{1222, 9535, 5.0 / 39},
                      BinomialCase{1100, 9535, 5.0 / 39}, BinomialCase{991, 9535, 59840.0 / 575757},
                      BinomialCase{5, 7, 0.5}, BinomialCase{4, 7, 0.5}));

TEST(ExactTests, TwoSidedPHandWorked) {
  // 3 heads of 10 fair tosses: P(X <= 3) + P(X >= 7) = 2 x 176 / 1024.
  EXPECT_NEAR(BinomialTwoSidedP(3, 10, 0.5), 0.34375, 1e-12);
  EXPECT_NEAR(BinomialTwoSidedP(0, 10, 0.5), 2.0 / 1024, 1e-12);
  EXPECT_DOUBLE_EQ(BinomialTwoSidedP(3, 0, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(BinomialTwoSidedP(11, 10, 0.5), 1.0);
}

TEST(ExactTests, QuantileBracketsTheCdf) {
  for (double q : {0.025, 0.5, 0.975}) {
    const int c = BinomialQuantile(q, 9535, 5.0 / 39);
    EXPECT_GE(BinomialCdf(c, 9535, 5.0 / 39), q);
    EXPECT_LT(BinomialCdf(c - 1, 9535, 5.0 / 39), q);
  }
}

TEST(ExactTests, HolmHandWorked) {
  // Sorted 0.005 0.01 0.03 0.04 times 4 3 2 1: 0.02 0.03 0.06 0.04, then kept non-decreasing.
  const std::vector<double> adjusted = HolmAdjusted({0.01, 0.04, 0.03, 0.005});
  const std::vector<double> expected{0.03, 0.06, 0.06, 0.02};
  ASSERT_EQ(adjusted.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(adjusted[i], expected[i], 1e-12);
  EXPECT_EQ(HolmAdjusted({0.6, 0.7})[0], 1.0);  // capped
  EXPECT_TRUE(HolmAdjusted({}).empty());
}

}  // namespace
}  // namespace lk
