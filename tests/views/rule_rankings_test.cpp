// The back-test's rules rank the numbers in the order of the windows that show them: hot and
// cold as the Frequency Analyzer counts, overdue as the 'OVERDUE' chart rates.
#include <gtest/gtest.h>

#include "core/backtest.h"
#include "views/frequency_window.h"
#include "views/overdue_window.h"

namespace lk {
namespace {

PickRule Rule(const char* name) {
  const std::optional<PickRule> rule = ParseRule(name);
  EXPECT_TRUE(rule.has_value()) << name;
  return rule.value_or(PickRule{});
}

TEST(RankNumbers, OrdersAsTheWindowsThatShowTheRules) {
  const DrawStore store = DrawStore::Builtin();
  const RecentDrawTable recent = store.BuildRecentDraws();
  const int now = store.TotalDraws();

  const OverdueResult overdue = ComputeOverdue(recent);
  const NumberRanking by_rating = RankNumbers(store.Archive(), now, Rule("overdue"));
  EXPECT_EQ(by_rating.front(), 2);  // the coldest
  EXPECT_EQ(by_rating.back(), 38);  // rates 0
  for (std::size_t i = 1; i < by_rating.size(); ++i) {
    const double before = overdue.OverdueRatings[static_cast<std::size_t>(by_rating[i - 1])];
    const double after = overdue.OverdueRatings[static_cast<std::size_t>(by_rating[i])];
    EXPECT_GE(before, after - 1e-9) << by_rating[i - 1] << " before " << by_rating[i];
  }

  const FrequencyResult frequency = ComputeFrequency(recent, 1);  // the past 208 draws
  const NumberRanking hot = RankNumbers(store.Archive(), now, Rule("hot-208"));
  const NumberRanking cold = RankNumbers(store.Archive(), now, Rule("cold-208"));
  EXPECT_EQ(hot.front(), 21);   // drawn 41 times
  EXPECT_EQ(cold.front(), 19);  // drawn 17 times
  for (std::size_t i = 1; i < hot.size(); ++i) {
    const int a = frequency.count[static_cast<std::size_t>(hot[i - 1])];
    const int b = frequency.count[static_cast<std::size_t>(hot[i])];
    EXPECT_TRUE(a > b || (a == b && hot[i - 1] < hot[i])) << hot[i - 1] << " " << hot[i];
    const int c = frequency.count[static_cast<std::size_t>(cold[i - 1])];
    const int d = frequency.count[static_cast<std::size_t>(cold[i])];
    EXPECT_TRUE(c < d || (c == d && cold[i - 1] < cold[i])) << cold[i - 1] << " " << cold[i];
  }
}

}  // namespace
}  // namespace lk
