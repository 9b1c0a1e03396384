// The fairness test of a draw history: each number's count against the 5N/39 a fair draw
// expects, and Pearson's chi-square corrected for five numbers drawn without replacement.
#ifndef LK_CORE_FAIRNESS_H_
#define LK_CORE_FAIRNESS_H_

#include <array>
#include <span>
#include <string>

#include "core/draw_store.h"

namespace lk {

// Degrees of freedom of the corrected statistic: 39 numbers less one.
inline constexpr int kFairnessDegrees = 38;
// Below this many draws the expected counts fall under 5 and the test says little.
inline constexpr int kFairnessReliableDraws = kNumberCount;

struct FairnessResult {
  int draws = 0;               // N, the draws counted
  PerNumber<int> counts{};     // counts[n] for n = 1..39; [0] unused
  double expected = 0;         // 5N / 39
  double plain_statistic = 0;  // Pearson's sum of (count - expected)^2 / expected
  double statistic = 0;        // plain x 38 / 34, chi-square with 38 degrees of freedom
  double p_value = 1;          // chance of a statistic at least as large under a fair draw
  bool reliable = false;       // N >= 39
  bool consistent = true;      // p_value >= 0.05
};

// The test over `draws` (valid records); with no draws the statistic is 0 and p 1.
FairnessResult ComputeFairness(std::span<const DrawRecord> draws);

// The report of the test over the last `last` draws of `store` (1..TotalDraws), as
// `lottery-history stats` prints it and the analyzer's "Fairness Test..." shows it: a line
// naming `name`, the count and the dates, then the table of counts, the statistic with its
// p-value, and the verdict. Each line ends with a line feed.
std::string FairnessReport(const DrawStore& store, int last, const std::string& name);
// The same report over draws first .. first + length - 1 (length >= 1).
std::string FairnessReportOfDraws(const DrawStore& store, int first, int length,
                                  const std::string& name);
// The table alone as CSV: number,count,expected,difference.
std::string FairnessCsv(const DrawStore& store, int last);

// The upper tail of chi-square with `degrees` degrees of freedom at `x`.
double ChiSquareUpperTail(double x, int degrees);

}  // namespace lk

#endif  // LK_CORE_FAIRNESS_H_
