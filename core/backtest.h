// Whether a pick rule beats chance: each rule picks a ticket for every draw of a stretch from
// the draws before it only, the picks are matched against the draws, and each tier's hits are
// set beside the exact chance and beside a seeded band of random tickets on the same draws.
#ifndef LK_CORE_BACKTEST_H_
#define LK_CORE_BACKTEST_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/draw_calendar.h"
#include "core/draw_store.h"
#include "core/game.h"
#include "core/tickets.h"

namespace lk {

// How a rule picks its numbers.
enum class RuleKind {
  kHot,      // drawn most often in the last N draws, counted as the Frequency Analyzer counts
  kCold,     // drawn least often in the last N draws
  kOverdue,  // rated highest on the 'OVERDUE' chart of the last 208 draws
  kRandom,   // the Random Generator's rule
};

struct PickRule {
  RuleKind kind = RuleKind::kHot;
  int window = 0;  // N of hot-N and cold-N; 0 for the others
  bool operator==(const PickRule&) const = default;
};

// The N a hot or cold rule may count over.
inline constexpr std::array<int, 6> kRuleWindows = {6, 13, 26, 52, 104, 208};
// The most draws any rule looks back over: only draws with this many before them are tested,
// so that every rule is tested on the same draws.
inline constexpr int kRuleLookBack = 208;

// "hot-26", "cold-6", "overdue", "random".
std::string RuleName(const PickRule& rule);
// The rule a name gives, or nothing for a name that is none.
std::optional<PickRule> ParseRule(std::string_view name);
// Every rule, in the order `all` tests them: hot-6 .. hot-208, cold-6 .. cold-208, overdue,
// random.
std::vector<PickRule> AllRules();

// The 39 numbers, the rule's first choice first.
using NumberRanking = std::array<int, kNumberCount>;

// Ranks every number by `rule` from draws index - window .. index - 1 of `draws` (the 208
// before `index` for overdue), ties to the lower number: hot by count descending, cold by count
// ascending, overdue by rating descending; random is a random order drawn by the Random
// Generator's rule from `seed`. Fewer draws than the rule looks at before `index` count as
// many as there are.
NumberRanking RankNumbers(std::span<const DrawRecord> draws, int index, const PickRule& rule,
                          std::uint64_t seed = 0);
// The first five of RankNumbers, ascending.
DrawRecord PickTicket(std::span<const DrawRecord> draws, int index, const PickRule& rule,
                      std::uint64_t seed = 0);

// How many random runs a back-test may take.
inline constexpr int kMinRandomRuns = 1000;
inline constexpr int kMaxRandomRuns = 100000;
inline constexpr std::uint64_t kDefaultSeed = 1;

struct BacktestOptions {
  int runs = kMinRandomRuns;  // kMinRandomRuns .. kMaxRandomRuns
  std::uint64_t seed = kDefaultSeed;
  // Told the share done (0..1) now and then, from the thread that runs the back-test; false
  // stops it, and the back-test comes back cancelled.
  std::function<bool(double)> progress;
};

// One tier of one rule.
struct RuleTier {
  int hits = 0;
  double expected = 0;  // draws x the tier's probability
  int random_low = 0;   // 95 % of the random runs hit this tier from random_low to random_high
  int random_high = 0;
  double p = 1;           // exact two-sided binomial p
  double adjusted_p = 1;  // corrected for the number of rules tested (Holm); p for one rule
  Verdict verdict = Verdict::kChance;
};

struct RuleOutcome {
  PickRule rule;
  std::array<RuleTier, kTiers.size()> tiers;  // by TierSlot
};

struct Backtest {
  DrawSpan asked;   // the range as given
  DrawSpan tested;  // its draws with kRuleLookBack draws before them
  int runs = 0;
  std::uint64_t seed = 0;
  std::vector<RuleOutcome> rules;  // in the order given
  bool cancelled = false;          // stopped by the progress callback: nothing else holds
};

// The draws of `asked` a back-test tests, or why there are none.
std::variant<DrawSpan, std::string> TestedSpan(const DrawSpan& asked);

// Back-tests each of `rules` over the tested draws of `asked` in `store` (TestedSpan must have
// given some); the random rule and the random runs are seeded from options.seed.
Backtest RunBacktest(const DrawStore& store, std::span<const PickRule> rules, DrawSpan asked,
                     const BacktestOptions& options);

// The header rule,tier,hits,expected,random_low,random_high,p,verdict and a line per rule
// and tier (5, 4, 3, 2).
std::string BacktestCsv(const Backtest& backtest);
// The back-test in words: what was tested, a table per rule, what a verdict means and what it
// does not.
std::string BacktestReport(const Backtest& backtest, const DrawCalendar& calendar);

}  // namespace lk

#endif  // LK_CORE_BACKTEST_H_
