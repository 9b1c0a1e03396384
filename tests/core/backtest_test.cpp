// Tests of the pick rules and the back-test: picks and hits counted by hand, the seeded random band
// against the exact law, and the verdicts on fair and on rigged histories.
#include "core/backtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <variant>
#include <vector>

#include "core/exact_tests.h"
#include "core/random_numbers.h"
#include "store_blocks.h"

namespace lk {
namespace {

using testing_blocks::Draw;

DrawStore StoreOf(const std::vector<DrawRecord>& draws) {
  auto made = DrawStore::FromDraws(draws, {200, 0, 0});
  if (auto* error = std::get_if<StoreError>(&made)) ADD_FAILURE() << error->message;
  return std::get<DrawStore>(std::move(made));
}

std::vector<DrawRecord> FairDraws(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::array<std::uint8_t, 39> pool{};
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<std::uint8_t>(i + 1);
  std::vector<DrawRecord> draws(static_cast<std::size_t>(n));
  for (DrawRecord& d : draws) {
    std::shuffle(pool.begin(), pool.end(), gen);
    std::copy(pool.begin(), pool.begin() + 5, d.numbers.begin());
    std::sort(d.numbers.begin(), d.numbers.end());
  }
  return draws;
}

BacktestOptions Options(int runs, std::uint64_t seed) {
  BacktestOptions options;
  options.runs = runs;
  options.seed = seed;
  return options;
}

PickRule Rule(const char* name) {
  const std::optional<PickRule> rule = ParseRule(name);
  EXPECT_TRUE(rule.has_value()) << name;
  return rule.value_or(PickRule{});
}

// 202 draws of 35..39, six of 1..5, then four tested draws.
std::vector<DrawRecord> HandFixture() {
  std::vector<DrawRecord> draws(202, Draw(35, 36, 37, 38, 39));
  for (int i = 0; i < 6; ++i) draws.push_back(Draw(1, 2, 3, 4, 5));
  draws.push_back(Draw(1, 2, 3, 10, 11));   // 208
  draws.push_back(Draw(1, 2, 20, 21, 22));  // 209
  draws.push_back(Draw(4, 5, 6, 7, 8));     // 210
  draws.push_back(Draw(1, 2, 3, 4, 5));     // 211
  return draws;
}

TEST(PickTicket, PicksFromTheDrawsBeforeOnlyWithTiesToTheLowerNumber) {
  const std::vector<DrawRecord> draws = HandFixture();
  const PickRule hot = Rule("hot-6");
  const PickRule cold = Rule("cold-6");
  for (int i = 208; i <= 211; ++i) EXPECT_EQ(PickTicket(draws, i, hot), Draw(1, 2, 3, 4, 5)) << i;
  EXPECT_EQ(PickTicket(draws, 208, cold), Draw(6, 7, 8, 9, 10));
  EXPECT_EQ(PickTicket(draws, 209, cold), Draw(6, 7, 8, 9, 12));
  EXPECT_EQ(PickTicket(draws, 210, cold), Draw(6, 7, 8, 9, 12));
  EXPECT_EQ(PickTicket(draws, 211, cold), Draw(9, 12, 13, 14, 15));
  // Draw 208 itself does not count for the pick of draw 208.
  const NumberRanking at208 = RankNumbers(draws, 208, hot);
  EXPECT_EQ(std::vector<int>(at208.begin(), at208.begin() + 7),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(RunBacktest, CountsTheHitsOfEachPickByHand) {
  const DrawStore store = StoreOf(HandFixture());
  const std::vector<PickRule> rules = {Rule("hot-6"), Rule("cold-6")};
  const Backtest bt = RunBacktest(store, rules, {0, 212}, {});
  EXPECT_EQ(bt.tested.first, 208);
  EXPECT_EQ(bt.tested.end, 212);
  ASSERT_EQ(bt.rules.size(), 2u);
  // hot-6 picks 1 2 3 4 5 each time: 3, 2, 2 and 5 numbers.
  const auto& hot = bt.rules[0].tiers;
  EXPECT_EQ(hot[TierSlot(5)].hits, 1);
  EXPECT_EQ(hot[TierSlot(4)].hits, 0);
  EXPECT_EQ(hot[TierSlot(3)].hits, 1);
  EXPECT_EQ(hot[TierSlot(2)].hits, 2);
  // cold-6: 10 of draw 208, none of 209, 6 7 8 of draw 210, none of 211.
  const auto& cold = bt.rules[1].tiers;
  EXPECT_EQ(cold[TierSlot(3)].hits, 1);
  EXPECT_EQ(cold[TierSlot(2)].hits + cold[TierSlot(4)].hits + cold[TierSlot(5)].hits, 0);
  for (const RuleOutcome& o : bt.rules) {
    for (std::size_t k = 0; k < kTiers.size(); ++k) {
      EXPECT_DOUBLE_EQ(o.tiers[k].expected, 4 * MatchProbability(kTiers[k]));
      EXPECT_DOUBLE_EQ(o.tiers[k].p,
                       BinomialTwoSidedP(o.tiers[k].hits, 4, MatchProbability(kTiers[k])));
    }
  }
}

TEST(RunBacktest, HitsEqualThePicksRankedAfreshAtEveryDraw) {
  const DrawStore store = StoreOf(FairDraws(700, 3));
  const std::span<const DrawRecord> draws = store.Archive();
  std::vector<PickRule> rules = AllRules();
  rules.pop_back();  // random: its own generator, tested on its own
  const Backtest bt = RunBacktest(store, rules, {0, 700}, {});
  ASSERT_EQ(bt.tested.first, kRuleLookBack);
  for (const RuleOutcome& o : bt.rules) {
    std::array<int, 4> hits{};
    for (int i = bt.tested.first; i < bt.tested.end; ++i) {
      const int k = std::popcount(NumberMask(PickTicket(draws, i, o.rule)) &
                                  NumberMask(draws[static_cast<std::size_t>(i)]));
      if (k >= 2) ++hits[TierSlot(k)];
    }
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(o.tiers[k].hits, hits[k]) << RuleName(o.rule);
  }
}

TEST(RankNumbers, RandomStartsWithTheRandomGeneratorsSet) {
  const DrawStore store = DrawStore::Builtin();
  for (std::uint64_t seed : {1ULL, 42ULL, 20260101ULL}) {
    Ticket set{};
    DrawRandomSet(set, seed);
    const NumberRanking order = RankNumbers(store.Archive(), 300, Rule("random"), seed);
    EXPECT_TRUE(std::equal(set.begin(), set.end(), order.begin())) << seed;
    NumberRanking sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= kNumberCount; ++n) EXPECT_EQ(sorted[static_cast<std::size_t>(n - 1)], n);
  }
}

TEST(RunBacktest, TheRandomBandRepeatsWithItsSeedAndFollowsTheExactLaw) {
  const DrawStore store = StoreOf(FairDraws(9535, 5));
  const std::vector<PickRule> rules = {Rule("random")};
  const Backtest a = RunBacktest(store, rules, {0, 9535}, Options(10000, 77));
  const Backtest b = RunBacktest(store, rules, {0, 9535}, Options(10000, 77));
  const Backtest c = RunBacktest(store, rules, {0, 9535}, Options(10000, 78));
  const int n = a.tested.Count();
  bool differs = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const RuleTier& t = a.rules[0].tiers[k];
    EXPECT_EQ(t.hits, b.rules[0].tiers[k].hits);
    EXPECT_EQ(t.random_low, b.rules[0].tiers[k].random_low);
    EXPECT_EQ(t.random_high, b.rules[0].tiers[k].random_high);
    differs = differs || t.hits != c.rules[0].tiers[k].hits;
    // With 10,000 runs the band's ends lie within a few counts of the binomial's quantiles.
    const double p = MatchProbability(kTiers[k]);
    EXPECT_NEAR(t.random_low, BinomialQuantile(0.025, n, p), 3) << kTiers[k];
    EXPECT_NEAR(t.random_high, BinomialQuantile(0.975, n, p), 3) << kTiers[k];
  }
  EXPECT_TRUE(differs);
}

TEST(RunBacktest, FindsNothingOnAFairHistory) {
  const DrawStore store = StoreOf(FairDraws(9535, 9));
  const std::vector<PickRule> rules = AllRules();
  const Backtest bt = RunBacktest(store, rules, {0, 9535}, {});
  ASSERT_EQ(bt.rules.size(), 14u);
  for (const RuleOutcome& o : bt.rules) {
    for (const RuleTier& t : o.tiers) {
      EXPECT_EQ(t.verdict, Verdict::kChance) << RuleName(o.rule);
      EXPECT_GE(t.adjusted_p, t.p);
    }
  }
}

TEST(RunBacktest, FindsTheRuleARiggedHistoryRewards) {
  // In every third draw 1, 2 and 3 come up together: the hot rules see it coming.
  std::vector<DrawRecord> draws = FairDraws(3000, 13);
  std::mt19937 gen(14);
  for (std::size_t i = 0; i < draws.size(); i += 3) {
    std::array<int, 5> v = {1, 2, 3, 0, 0};
    for (std::size_t j = 3; j < 5;) {
      const int x = static_cast<int>(gen() % 36) + 4;
      if (std::find(v.begin(), v.end(), x) == v.end()) v[j++] = x;
    }
    std::sort(v.begin(), v.end());
    draws[i] = Draw(v[0], v[1], v[2], v[3], v[4]);
  }
  const DrawStore store = StoreOf(draws);
  const std::vector<PickRule> rules = AllRules();
  const Backtest bt = RunBacktest(store, rules, {0, 3000}, {});
  for (const RuleOutcome& o : bt.rules) {
    const Verdict three = o.tiers[TierSlot(3)].verdict;
    if (o.rule.kind == RuleKind::kHot && o.rule.window >= 26) {
      EXPECT_EQ(three, Verdict::kMore) << RuleName(o.rule);
    }
    if (o.rule.kind == RuleKind::kRandom) {
      for (const RuleTier& t : o.tiers) EXPECT_EQ(t.verdict, Verdict::kChance);
    }
  }
}

TEST(RunBacktest, StopsWhenTheProgressSaysSo) {
  const DrawStore store = StoreOf(FairDraws(2000, 4));
  const std::vector<PickRule> rules = AllRules();
  BacktestOptions options = Options(5000, 1);
  double last = -1;
  int calls = 0;
  options.progress = [&](double done) {
    EXPECT_GE(done, last);
    last = done;
    return ++calls < 10;
  };
  const Backtest bt = RunBacktest(store, rules, {0, 2000}, options);
  EXPECT_TRUE(bt.cancelled);
  EXPECT_TRUE(bt.rules.empty());
  EXPECT_EQ(calls, 10);
  EXPECT_LT(last, 1);
}

TEST(ParseRule, KnowsEveryRuleByItsNameAndNoOther) {
  for (const PickRule& rule : AllRules()) EXPECT_EQ(ParseRule(RuleName(rule)), rule);
  for (const char* bad : {"hot-7", "hot", "HOT-6", "cold-0", "overdue-6", "", "all"})
    EXPECT_FALSE(ParseRule(bad).has_value()) << bad;
}

TEST(TestedSpan, LeavesOutTheDrawsWithoutEnoughBeforeThem) {
  EXPECT_EQ(std::get<DrawSpan>(TestedSpan({0, 602})).first, 208);
  EXPECT_EQ(std::get<DrawSpan>(TestedSpan({300, 602})).first, 300);
  const auto none = TestedSpan({0, 208});
  ASSERT_TRUE(std::holds_alternative<std::string>(none));
  EXPECT_EQ(std::get<std::string>(none),
            "no draw of the range has 208 draws before it to pick from (the first to have them "
            "is draw 209)");
}

TEST(BacktestCsv, WritesARuleAndTierALine) {
  const DrawStore store = StoreOf(HandFixture());
  const std::vector<PickRule> rules = {Rule("hot-6")};
  const std::string csv = BacktestCsv(RunBacktest(store, rules, {0, 212}, {}));
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "rule,tier,hits,expected,random_low,random_high,p,verdict");
  EXPECT_NE(csv.find("\nhot-6,5,1,0.0000,0,0,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nhot-6,3,1,0.0390,0,1,"), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
}

}  // namespace
}  // namespace lk
