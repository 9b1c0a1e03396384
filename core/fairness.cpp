#include "core/fairness.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cstdio>

#include "core/draw_calendar.h"
#include "core/number_text.h"

namespace lk {

namespace {

// Five of 39 drawn without replacement: the counts are negatively correlated, and the plain
// statistic times (39 - 1) / (39 - 5) follows chi-square with 38 degrees of freedom
// (Genest, Lockhart and Stephens, "chi-square and the lottery", The Statistician 51, 2002).
constexpr double kWithoutReplacement =
    static_cast<double>(kNumberCount - 1) / (kNumberCount - kNumbersPerDraw);

std::string Fixed(double v, int decimals, bool sign = false) {
  char text[64];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, v);
  return text;
}

// The p-value with at least three decimals, and more where a small one needs them.
std::string PValueText(double p) {
  if (p > 0 && p < 0.001) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3g", p);
    return text;
  }
  return Fixed(p, 3);
}

// The last `last` draws of `store`.
std::span<const DrawRecord> LastDraws(const DrawStore& store, int last) {
  const std::vector<DrawRecord>& archive = store.Archive();
  return {archive.data() + (archive.size() - static_cast<std::size_t>(last)),
          static_cast<std::size_t>(last)};
}

}  // namespace

std::string FairnessReport(const DrawStore& store, int last, const std::string& name) {
  return FairnessReportOfDraws(store, store.TotalDraws() - last, last, name);
}

std::string FairnessReportOfDraws(const DrawStore& store, int first, int length,
                                  const std::string& name) {
  const std::span<const DrawRecord> draws(store.Archive().data() + first,
                                          static_cast<std::size_t>(length));
  const FairnessResult r = ComputeFairness(draws);
  const DrawCalendar calendar(store);
  std::string out = name + ": " + GroupedNumber(length) + " draws, " +
                    calendar.WeekdayIsoDate(first) + " to " +
                    calendar.WeekdayIsoDate(first + length - 1) + "\n\n" +
                    "number  count  expected  difference\n";
  for (int k = 1; k <= kNumberCount; ++k) {
    const int count = r.counts[static_cast<std::size_t>(k)];
    char line[96];
    std::snprintf(line, sizeof line, "%6d %6d %9s %11s\n", k, count, Fixed(r.expected, 2).c_str(),
                  Fixed(count - r.expected, 2, true).c_str());
    out += line;
  }
  out += "\nchi-square " + Fixed(r.statistic, 2) + " (Pearson's " + Fixed(r.plain_statistic, 2) +
         " x 38/34 for five numbers drawn without replacement), 38 degrees of freedom\n" +
         "p-value " + PValueText(r.p_value) + "\n";
  if (!r.reliable) {
    out += "Fewer than " + std::to_string(kFairnessReliableDraws) +
           " draws leave expected counts under 5: the test is unreliable here.\n";
  } else if (r.consistent) {
    out += "The counts are consistent with a fair draw at the 5 % level.\n";
  } else {
    out += "The counts are not consistent with a fair draw at the 5 % level.\n";
  }
  return out;
}

std::string FairnessCsv(const DrawStore& store, int last) {
  const FairnessResult r = ComputeFairness(LastDraws(store, last));
  std::string out = "number,count,expected,difference\n";
  for (int k = 1; k <= kNumberCount; ++k) {
    const int count = r.counts[static_cast<std::size_t>(k)];
    out += std::to_string(k) + "," + std::to_string(count) + "," + Fixed(r.expected, 4) + "," +
           Fixed(count - r.expected, 4, true) + "\n";
  }
  return out;
}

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
