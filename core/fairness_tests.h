// The fairness report of a stretch of draws: five tests of a fair draw (the counts together,
// each number alone, pairs, skips, one draw to the next), their p-values found exactly or by
// seeded simulation of fair histories, corrected together, and the report as data and as text.
#ifndef LK_CORE_FAIRNESS_TESTS_H_
#define LK_CORE_FAIRNESS_TESTS_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/civil_date.h"
#include "core/draw_store.h"
#include "core/fairness.h"
#include "core/game.h"

namespace lk {

// --- ranges ------------------------------------------------------------------------------------

// Draws first .. first + count - 1 of a history.
struct DrawRange {
  int first = 0;
  int count = 0;
};

// How a user names the stretch to test.
struct RangeChoice {
  enum class Kind { kWhole, kLast, kDates };
  Kind kind = Kind::kWhole;
  int last = 0;                   // kLast: the last this many draws
  std::optional<CivilDate> from;  // kDates: the first day (none: the first draw)
  std::optional<CivilDate> to;    // kDates: the last day (none: the newest draw)
};

// The draws `choice` names in `store`, dated by the history's own calendar; or why there are
// none ("no draws from ... to ...", "--last must be 1..N").
std::variant<DrawRange, std::string> ResolveDrawRange(const DrawStore& store,
                                                      const RangeChoice& choice);

// --- the tests ---------------------------------------------------------------------------------

enum class FairnessTestKind { kNumbers, kEachNumber, kPairs, kSkips, kRepeats };
inline constexpr int kFairnessTests = 5;
// The five in report order.
inline constexpr std::array<FairnessTestKind, kFairnessTests> kFairnessTestKinds = {
    FairnessTestKind::kNumbers, FairnessTestKind::kEachNumber, FairnessTestKind::kPairs,
    FairnessTestKind::kSkips, FairnessTestKind::kRepeats};

// How a test's p was found.
enum class PMethod { kChiSquare, kBinomialHolm, kSimulation };

// "numbers", "each-number", "pairs", "skips", "repeats": the CSV's names.
const char* FairnessTestKey(FairnessTestKind kind);
// "Each number as often as the others", ...: the report's names.
const char* FairnessTestTitle(FairnessTestKind kind);
// "chi-square", "binomial-holm", "simulation".
const char* PMethodKey(PMethod method);
// "chi-square table", "exact, Holm of 39", "simulation": how the report says it.
const char* PMethodWords(PMethod method);

// The level at which a corrected p says a test finds a difference.
inline constexpr double kFairnessLevel = 0.05;
inline constexpr int kDefaultFairnessSims = 10000;
inline constexpr int kMaxFairnessSims = 1000000;
inline constexpr std::uint64_t kDefaultFairnessSeed = 1;

// How many pairs of two numbers there are: C(39, 2).
inline constexpr int kPairCount = kNumberCount * (kNumberCount - 1) / 2;
// The pair index 0..740 of numbers a != b in 1..39 (either order).
int PairIndex(int a, int b);
// The numbers of pair index `index`, lower first.
std::array<int, 2> PairOfIndex(int index);
// How many numbers two draws share: 0..5.
inline constexpr int kRepeatClasses = kNumbersPerDraw + 1;

// Everything the tests count in a stretch of draws, oldest first.
struct DrawTally {
  int draws = 0;
  PerNumber<int> counts{};                    // how often each number was drawn
  std::array<int, kPairCount> pairs{};        // how often each pair was drawn together
  std::vector<int> skips;                     // gaps of g draws, g = 0..tail; the last: >= tail
  std::array<int, kRepeatClasses> repeats{};  // draws sharing k numbers with the one before
  int gaps = 0;                               // the skips' total
};

// The skip bins used for `draws` draws: gaps 0 .. tail - 1 one a bin, then `tail` or more;
// `tail` is where the geometric law expects fewer than five gaps of one length.
int SkipTailBin(int draws);
// The tally of `draws` (valid records, oldest first).
DrawTally TallyDraws(std::span<const DrawRecord> draws);

// The chance a number is missed exactly g draws running between two of its draws under a fair
// draw, (34/39)^g x 5/39; for the tail bin, (34/39)^tail.
double GeometricSkipShare(int gap, int tail);
// The chance two draws share exactly k numbers, C(5,k) C(34,5-k) / C(39,5).
double RepeatShare(int shared);

// Statistics of a tally, the same for the history and for each simulated one.
// The pairs against the counts of their two numbers: Pearson's sum over the 741 pairs, each
// pair expected 10N x c_a c_b / (the sum of c_x c_y over all pairs), so that a number drawn
// too often on its own shows in the counts' tests, not here.
double PairStatistic(const DrawTally& tally);
// Pearson's sum over the skip bins against the geometric law.
double SkipStatistic(const DrawTally& tally);
// Pearson's sum over 0..5 shared numbers against the hypergeometric law.
double RepeatStatistic(const DrawTally& tally);

// --- the report --------------------------------------------------------------------------------

struct FairnessOptions {
  int sims = kDefaultFairnessSims;  // fair histories simulated, >= 1
  std::uint64_t seed = kDefaultFairnessSeed;
  int threads = 0;  // 0: one a core
  // Set to the simulations done so far while they run; read from any thread.
  std::atomic<int>* progress = nullptr;
  // When it becomes true the simulation stops and no report is made.
  const std::atomic<bool>* cancel = nullptr;
};

struct FairnessTestRow {
  FairnessTestKind kind = FairnessTestKind::kNumbers;
  double statistic = 0;
  int df = 0;       // degrees of freedom; 0 where none applies
  double p = 1;     // the test's own p
  double holm = 1;  // p corrected for the five tests together
  PMethod method = PMethod::kChiSquare;
  bool differs = false;  // holm < kFairnessLevel
};

// One number alone against the binomial law.
struct NumberAlone {
  int count = 0;
  double z = 0;     // (count - expected) / its standard deviation
  double p = 1;     // exact two-sided binomial p
  double holm = 1;  // corrected for the 39 numbers
};

// What simulated fair histories gave for a statistic: the middle 95 % of them.
struct SimulatedSpread {
  double low = 0;
  double median = 0;
  double high = 0;
};

struct FairnessReportData {
  std::string name;  // what the history is called
  DrawRange range;
  std::string first_date;  // "Friday 1991-05-24"
  std::string last_date;
  int sims = 0;
  std::uint64_t seed = 0;

  FairnessResult numbers;      // the corrected chi-square, as `stats` prints it
  std::string numbers_report;  // that report, byte for byte
  std::array<FairnessTestRow, kFairnessTests> tests{};

  // Each number alone; the band is where a fair number's count falls 95 % of the time.
  PerNumber<NumberAlone> alone{};
  double expected_count = 0;
  int band_low = 0;
  int band_high = 0;
  std::vector<int> numbers_out;  // still out after the correction for 39

  DrawTally tally;
  double expected_pair = 0;           // 10N / 741
  std::vector<int> pairs_most;        // the pair indices drawn most often, most first
  std::vector<int> pairs_least;       // and least often, least first
  std::vector<double> skip_expected;  // per skip bin, for the gaps counted
  std::array<double, kRepeatClasses> repeat_expected{};
  std::array<SimulatedSpread, 3> spread{};  // pairs, skips, repeats

  double overall = 1;  // the smallest corrected p of the five
  bool differs = false;

  const FairnessTestRow& Test(FairnessTestKind kind) const {
    return tests[static_cast<std::size_t>(kind)];
  }
};

// The five tests over `range` of `store` (one draw or more of those it holds), named `name`.
// Nothing when cancelled, or for a range the store does not hold.
std::optional<FairnessReportData> ComputeFairnessReport(const DrawStore& store, DrawRange range,
                                                        const std::string& name,
                                                        const FairnessOptions& options);

// The verdict in a sentence: "Nothing here tells these draws from fair draws." or "These draws
// differ from fair draws in: pairs (p = 0.0004)."
std::string FairnessVerdict(const FairnessReportData& report);
// What the verdict means and what it does not, in one line.
std::string FairnessMeaning(const FairnessReportData& report);
// "0.0004", "0.031", "< 0.0001": a p as the report writes it.
std::string FairnessPText(double p);
// The whole report as text: the verdict, its meaning, the table, then the details. Each line
// ends with a line feed.
std::string FairnessReportText(const FairnessReportData& report);
// One line per test under "test,statistic,df,p,method,verdict", then
// "overall,,,P,holm,VERDICT".
std::string FairnessReportCsv(const FairnessReportData& report);

// One simulated fair history of `draws` draws, number `index` of the run seeded with `seed`:
// the same tally whatever thread makes it.
DrawTally SimulateFairTally(int draws, std::uint64_t seed, std::uint64_t index);

}  // namespace lk

#endif  // LK_CORE_FAIRNESS_TESTS_H_
