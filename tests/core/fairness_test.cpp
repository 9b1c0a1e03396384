// Tests of the fairness statistic on histories whose counts are worked out by hand, its
// p-value against chi-square table values and an independent closed form.
#include "core/fairness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lk {
namespace {

// `n` draws that go round the numbers: draw k holds k+1 .. k+5 (mod 39), so that every
// number is drawn 5n/39 times when n is a multiple of 39.
std::vector<DrawRecord> RoundDraws(int n) {
  std::vector<DrawRecord> draws(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < 5; ++j) {
      draws[static_cast<std::size_t>(k)].numbers[static_cast<std::size_t>(j)] =
          static_cast<std::uint8_t>((k + j) % 39 + 1);
    }
  }
  return draws;
}

// Every `from` drawn becomes `to` (which those draws do not hold).
void Move(std::vector<DrawRecord>& draws, int from, int to) {
  for (DrawRecord& d : draws) {
    if (!d.Contains(from)) continue;
    ASSERT_FALSE(d.Contains(to));
    std::replace(d.numbers.begin(), d.numbers.end(), static_cast<std::uint8_t>(from),
                 static_cast<std::uint8_t>(to));
    std::sort(d.numbers.begin(), d.numbers.end());
  }
}

// The upper tail of chi-square with an even 2m degrees of freedom, in closed form:
// exp(-x/2) times the sum of (x/2)^i / i! for i < m.
double EvenDegreesUpperTail(double x, int degrees) {
  double term = 1;
  double sum = 0;
  for (int i = 0; i < degrees / 2; ++i) {
    if (i > 0) term *= (x / 2) / i;
    sum += term;
  }
  return std::exp(-x / 2) * sum;
}

TEST(ChiSquareUpperTail, MatchesTheTableAt38DegreesOfFreedom) {
  EXPECT_NEAR(ChiSquareUpperTail(53.384, 38), 0.05, 5e-5);
  EXPECT_NEAR(ChiSquareUpperTail(61.162, 38), 0.01, 1e-5);
  EXPECT_NEAR(ChiSquareUpperTail(37.335, 38), 0.5, 5e-4);
  EXPECT_DOUBLE_EQ(ChiSquareUpperTail(0, 38), 1);
}

TEST(ComputeFairness, EvenCountsGiveZero) {
  const FairnessResult r = ComputeFairness(RoundDraws(78));
  EXPECT_EQ(r.draws, 78);
  EXPECT_DOUBLE_EQ(r.expected, 10);
  for (int n = 1; n <= 39; ++n) EXPECT_EQ(r.counts[static_cast<std::size_t>(n)], 10) << n;
  EXPECT_DOUBLE_EQ(r.statistic, 0);
  EXPECT_DOUBLE_EQ(r.p_value, 1);
  EXPECT_TRUE(r.reliable);
  EXPECT_TRUE(r.consistent);
}

TEST(ComputeFairness, ThreeNumbersNeverDrawnAndThreeTwiceAsOften) {
  // 78 draws, expected 10: 1, 2, 3 counted 0 and 20, 21, 22 counted 20, every other 10.
  // Plain statistic 6 x 10^2 / 10 = 60, corrected 60 x 38/34.
  std::vector<DrawRecord> draws = RoundDraws(78);
  Move(draws, 1, 20);
  Move(draws, 2, 21);
  Move(draws, 3, 22);
  const FairnessResult r = ComputeFairness(draws);
  EXPECT_EQ(r.counts[1], 0);
  EXPECT_EQ(r.counts[21], 20);
  EXPECT_EQ(r.counts[30], 10);
  EXPECT_NEAR(r.plain_statistic, 60, 1e-9);
  EXPECT_NEAR(r.statistic, 60.0 * 38 / 34, 1e-9);
  EXPECT_NEAR(r.p_value, EvenDegreesUpperTail(60.0 * 38 / 34, 38), 1e-9);
  EXPECT_LT(r.p_value, 0.05);
  EXPECT_FALSE(r.consistent);
}

TEST(ComputeFairness, ASmallDeviationIsConsistentWithAFairDraw) {
  // Six of the ten 1s become 20s: counts 4 and 16, plain statistic (36 + 36) / 10 = 7.2.
  std::vector<DrawRecord> draws = RoundDraws(78);
  int moved = 0;
  for (DrawRecord& d : draws) {
    if (moved == 6 || !d.Contains(1)) continue;
    ASSERT_FALSE(d.Contains(20));
    std::replace(d.numbers.begin(), d.numbers.end(), std::uint8_t{1}, std::uint8_t{20});
    std::sort(d.numbers.begin(), d.numbers.end());
    ++moved;
  }
  const FairnessResult r = ComputeFairness(draws);
  EXPECT_NEAR(r.statistic, 7.2 * 38 / 34, 1e-9);
  EXPECT_NEAR(r.p_value, EvenDegreesUpperTail(7.2 * 38 / 34, 38), 1e-9);
  EXPECT_TRUE(r.consistent);
}

TEST(ComputeFairness, FewerThan39DrawsAreUnreliable) {
  EXPECT_FALSE(ComputeFairness(RoundDraws(38)).reliable);
  EXPECT_TRUE(ComputeFairness(RoundDraws(39)).reliable);
  const FairnessResult none = ComputeFairness({});
  EXPECT_EQ(none.draws, 0);
  EXPECT_FALSE(none.reliable);
}

}  // namespace
}  // namespace lk
