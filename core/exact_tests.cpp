#include "core/exact_tests.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <numeric>

namespace lk {

namespace {

using Binomial = boost::math::binomial_distribution<double>;

// The tolerance R's binom.test uses: counts within it of the observed likelihood are "as likely".
constexpr double kTies = 1 + 1e-7;

}  // namespace

std::uint64_t Choose(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0;
  k = std::min(k, n - k);
  std::uint64_t c = 1;
  // Each partial product c * (n - k + i) / i is itself a binomial coefficient: exact.
  for (int i = 1; i <= k; ++i) c = c * static_cast<std::uint64_t>(n - k + i) / i;
  return c;
}

std::uint64_t MatchWays(int k) {
  if (k < 0 || k > 5) return 0;
  return Choose(5, k) * Choose(34, 5 - k);
}

double MatchProbability(int k) {
  return static_cast<double>(MatchWays(k)) / static_cast<double>(kPossibleDraws);
}

double BinomialPmf(int k, int n, double p) {
  if (k < 0 || k > n) return 0;
  return boost::math::pdf(Binomial(n, p), k);
}

double BinomialCdf(int k, int n, double p) {
  if (k < 0) return 0;
  if (k >= n) return 1;
  return boost::math::cdf(Binomial(n, p), k);
}

int BinomialQuantile(double q, int n, double p) {
  // The cdf is monotone: the smallest count reaching q, by bisection on whole counts.
  int lo = 0, hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (BinomialCdf(mid, n, p) >= q) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

double BinomialTwoSidedP(int k, int n, double p) {
  if (n <= 0 || k < 0 || k > n) return 1;
  if (p <= 0) return k == 0 ? 1 : 0;
  if (p >= 1) return k == n ? 1 : 0;
  const double limit = BinomialPmf(k, n, p) * kTies;
  // The law is unimodal: the counts no more likely than k are k's own tail and, beyond the
  // mode, the far tail from the first count whose likelihood falls to the limit.
  const int mode = std::clamp(static_cast<int>(std::floor((n + 1) * p)), 0, n);
  double total = 0;
  if (k == mode) return 1;
  if (k < mode) {
    int lo = mode, hi = n + 1;  // first count above the mode at or below the limit
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (BinomialPmf(mid, n, p) <= limit) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    total = BinomialCdf(k, n, p) + (lo > n ? 0 : 1 - BinomialCdf(lo - 1, n, p));
  } else {
    int lo = -1, hi = mode;  // last count below the mode at or below the limit
    while (lo < hi) {
      const int mid = hi - (hi - lo) / 2;
      if (BinomialPmf(mid, n, p) <= limit) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    total = (1 - BinomialCdf(k - 1, n, p)) + (lo < 0 ? 0 : BinomialCdf(lo, n, p));
  }
  return std::clamp(total, 0.0, 1.0);
}

std::vector<double> HolmAdjusted(const std::vector<double>& p) {
  const std::size_t m = p.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  std::vector<double> adjusted(m);
  double running = 0;
  for (std::size_t rank = 0; rank < m; ++rank) {
    const std::size_t i = order[rank];
    running = std::max(running, std::min(1.0, static_cast<double>(m - rank) * p[i]));
    adjusted[i] = running;
  }
  return adjusted;
}

}  // namespace lk
