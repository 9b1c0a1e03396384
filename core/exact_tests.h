// Exact laws of the 5-of-39 game and the tests built on them: binomial coefficients, the chance
// of each match tier, the exact two-sided binomial test, and Holm's correction for many tests.
#ifndef LK_CORE_EXACT_TESTS_H_
#define LK_CORE_EXACT_TESTS_H_

#include <cstdint>
#include <vector>

namespace lk {

// The number of ways to choose k of n (0 when k < 0 or k > n); exact up to C(62, 31).
std::uint64_t Choose(int n, int k);

// All possible draws of five of 39: C(39, 5) = 575,757.
inline constexpr std::uint64_t kPossibleDraws = 575757;

// In how many of the 575,757 possible draws a fixed ticket matches exactly `k` (0..5) numbers:
// C(5, k) x C(34, 5 - k). Outside 0..5, 0.
std::uint64_t MatchWays(int k);
// The chance that a ticket matches exactly `k` numbers of one draw: MatchWays(k) / 575,757.
double MatchProbability(int k);

// The probability that a binomial count of `n` trials with success chance `p` is exactly `k`.
double BinomialPmf(int k, int n, double p);
// The probability that it is at most `k` (0 for k < 0, 1 for k >= n).
double BinomialCdf(int k, int n, double p);
// The smallest count c with BinomialCdf(c, n, p) >= q, for q in (0, 1).
int BinomialQuantile(double q, int n, double p);

// The exact two-sided p of `k` successes in `n` trials of chance `p`: the total probability of
// every count no more likely than `k` (the usual "minimum likelihood" rule, with a relative
// tolerance of 1e-7 so that ties of equally likely counts count on both sides). In [0, 1].
double BinomialTwoSidedP(int k, int n, double p);

// Holm's step-down adjustment of `p` (any order): each adjusted p is the largest, over the
// tests at least as significant, of (m - rank) x p, capped at 1. A test is still significant
// at level a after the correction when its adjusted p is below a. Same order as `p`.
std::vector<double> HolmAdjusted(const std::vector<double>& p);

}  // namespace lk

#endif  // LK_CORE_EXACT_TESTS_H_
