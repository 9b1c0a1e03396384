#include "core/fairness.h"

#include <boost/math/distributions/chi_squared.hpp>

namespace lk {

namespace {

// Five of 39 drawn without replacement: the counts are negatively correlated, and the plain
// statistic times (39 - 1) / (39 - 5) follows chi-square with 38 degrees of freedom
// (Genest, Lockhart and Stephens, "chi-square and the lottery", The Statistician 51, 2002).
constexpr double kWithoutReplacement =
    static_cast<double>(kNumberCount - 1) / (kNumberCount - kNumbersPerDraw);

}  // namespace

double ChiSquareUpperTail(double x, int degrees) {
  if (x <= 0) return 1;
  const boost::math::chi_squared_distribution<double> chi(degrees);
  return boost::math::cdf(boost::math::complement(chi, x));
}

FairnessResult ComputeFairness(std::span<const DrawRecord> draws) {
  FairnessResult r;
  r.draws = static_cast<int>(draws.size());
  for (const DrawRecord& draw : draws) {
    for (std::uint8_t n : draw.numbers) {
      if (IsGameNumber(n)) ++r.counts[n];
    }
  }
  r.reliable = r.draws >= kFairnessReliableDraws;
  if (r.draws == 0) return r;
  r.expected = static_cast<double>(kNumbersPerDraw) * r.draws / kNumberCount;
  for (int n = 1; n <= kNumberCount; ++n) {
    const double d = r.counts[static_cast<std::size_t>(n)] - r.expected;
    r.plain_statistic += d * d / r.expected;
  }
  r.statistic = r.plain_statistic * kWithoutReplacement;
  r.p_value = ChiSquareUpperTail(r.statistic, kFairnessDegrees);
  r.consistent = r.p_value >= 0.05;
  return r;
}

}  // namespace lk
