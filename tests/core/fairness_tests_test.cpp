// Tests of the fairness report's five tests: counts worked out by hand, the exact binomial and
// Holm figures of a small fixture, p uniform over fair histories made by a generator of the
// test's own, planted faults found by the test that matches them and mostly not by the others,
// the simulation repeatable on any number of threads, and the ranges by the history's dates.
#include "core/fairness_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/draw_calendar.h"
#include "core/exact_tests.h"
#include "core/fairness.h"
#include "own_dates.h"

namespace lk {
namespace {

using Numbers = std::array<int, kNumbersPerDraw>;

DrawRecord Record(Numbers n) {
  std::sort(n.begin(), n.end());
  DrawRecord r;
  for (std::size_t j = 0; j < n.size(); ++j) r.numbers[j] = static_cast<std::uint8_t>(n[j]);
  return r;
}

DrawStore StoreOf(const std::vector<DrawRecord>& draws) {
  return std::get<DrawStore>(DrawStore::FromDraws(draws, DrawStore::Builtin().HeaderBytes()));
}

// Fills positions `have`.. of `n` with fair numbers none of `n` holds yet.
Numbers FillFair(std::mt19937_64& g, Numbers n = {}, int have = 0) {
  std::uniform_int_distribution<int> pick(1, kNumberCount);
  for (int i = have; i < kNumbersPerDraw; ++i) {
    int v = 0;
    do {
      v = pick(g);
    } while (std::find(n.begin(), n.begin() + i, v) != n.begin() + i);
    n[static_cast<std::size_t>(i)] = v;
  }
  return n;
}

enum class Fault { kNone, kHotNumber, kCouples, kRepeats };

// `count` draws from a generator apart from the report's own: fair, or with one fault planted.
// kHotNumber: number 7 weighs twice as much as any other ball (drawn about twice as often);
// kCouples: a fifth of the draws hold two of the couples (k, k + 19), which leaves each number
// as often as the others; kRepeats: one draw in fifty is the draw before it again.
std::vector<DrawRecord> History(Fault fault, int count, std::uint64_t seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<DrawRecord> draws;
  Numbers previous{};
  for (int i = 0; i < count; ++i) {
    Numbers n{};
    if (fault == Fault::kHotNumber) {
      std::vector<int> left;
      for (int k = 1; k <= kNumberCount; ++k) left.push_back(k);
      for (int& v : n) {
        double total = 0;
        for (int k : left) total += k == 7 ? 2 : 1;
        double at = unit(g) * total;
        std::size_t chosen = left.size() - 1;
        for (std::size_t j = 0; j < left.size(); ++j) {
          at -= left[j] == 7 ? 2 : 1;
          if (at < 0) {
            chosen = j;
            break;
          }
        }
        v = left[chosen];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
      }
    } else if (fault == Fault::kCouples && unit(g) < 0.2) {
      std::uniform_int_distribution<int> couple(1, 19);
      const int a = couple(g);
      int b = a;
      while (b == a) b = couple(g);
      n = FillFair(g, {a, a + 19, b, b + 19, 0}, 4);
    } else if (fault == Fault::kRepeats && i > 0 && unit(g) < 0.02) {
      n = previous;
    } else {
      n = FillFair(g);
    }
    previous = n;
    draws.push_back(Record(n));
  }
  return draws;
}

FairnessReportData Report(const DrawStore& store, DrawRange range, int sims, std::uint64_t seed) {
  FairnessOptions options;
  options.sims = sims;
  options.seed = seed;
  options.threads = 2;  // leaves the tests that run beside these their cores
  const auto report = ComputeFairnessReport(store, range, "Test history", options);
  EXPECT_TRUE(report.has_value());
  return report.value_or(FairnessReportData{});
}

FairnessReportData WholeReport(const std::vector<DrawRecord>& draws, int sims, std::uint64_t seed) {
  return Report(StoreOf(draws), {0, static_cast<int>(draws.size())}, sims, seed);
}

// --- counting ----------------------------------------------------------------------------------

TEST(PairIndex, NumbersEveryPairOnceInEitherOrder) {
  std::vector<bool> seen(kPairCount, false);
  for (int a = 1; a <= kNumberCount; ++a) {
    for (int b = a + 1; b <= kNumberCount; ++b) {
      const int k = PairIndex(a, b);
      ASSERT_GE(k, 0);
      ASSERT_LT(k, kPairCount);
      EXPECT_FALSE(seen[static_cast<std::size_t>(k)]);
      seen[static_cast<std::size_t>(k)] = true;
      EXPECT_EQ(PairIndex(b, a), k);
      EXPECT_EQ(PairOfIndex(k), (std::array<int, 2>{a, b}));
    }
  }
}

TEST(TallyDraws, CountsSkipsPairsAndRepeatsByHand) {
  const std::vector<DrawRecord> draws = {Record({1, 2, 3, 4, 5}), Record({1, 2, 3, 4, 6}),
                                         Record({7, 8, 9, 10, 11}), Record({1, 7, 20, 30, 39})};
  const DrawTally t = TallyDraws(draws);
  EXPECT_EQ(t.draws, 4);
  EXPECT_EQ(t.counts[1], 3);
  EXPECT_EQ(t.counts[5], 1);
  EXPECT_EQ(t.counts[7], 2);
  EXPECT_EQ(t.pairs[static_cast<std::size_t>(PairIndex(1, 2))], 2);
  EXPECT_EQ(t.pairs[static_cast<std::size_t>(PairIndex(4, 6))], 1);
  EXPECT_EQ(t.pairs[static_cast<std::size_t>(PairIndex(1, 39))], 1);
  EXPECT_EQ(t.pairs[static_cast<std::size_t>(PairIndex(5, 6))], 0);
  // Shared with the draw before: 4, then 0, then 1 (the 7).
  EXPECT_EQ(t.repeats, (std::array<int, kRepeatClasses>{1, 1, 0, 0, 1, 0}));
  // Skips of 0: 1, 2, 3 and 4 from the first draw to the second, 7 from the third to the
  // fourth; of 1: the 1 from the second to the fourth.
  ASSERT_GE(t.skips.size(), 2u);
  EXPECT_EQ(t.skips[0], 5);
  EXPECT_EQ(t.skips[1], 1);
  EXPECT_EQ(t.gaps, 6);
}

TEST(SkipTailBin, PoolsTheLengthsTheGeometricLawMakesRare) {
  for (int draws : {1, 40, 600, 9535}) {
    const int tail = SkipTailBin(draws);
    EXPECT_GE(tail, 1);
    const double gaps = 5.0 * draws - 39;
    if (tail > 1) {
      EXPECT_GE(gaps * GeometricSkipShare(tail - 1, tail), 5) << draws;
    }
    double total = 0;
    for (int g = 0; g <= tail; ++g) total += GeometricSkipShare(g, tail);
    EXPECT_NEAR(total, 1, 1e-12);
  }
  EXPECT_LT(SkipTailBin(600), SkipTailBin(9535));
}

TEST(RepeatShare, IsTheHypergeometricLawOfTwoDraws) {
  double total = 0;
  for (int k = 0; k < kRepeatClasses; ++k) total += RepeatShare(k);
  EXPECT_NEAR(total, 1, 1e-12);
  // Two shared: C(5,2) C(34,3) / C(39,5) = 10 x 5984 / 575757.
  EXPECT_NEAR(RepeatShare(2), 59840.0 / 575757, 1e-15);
  EXPECT_NEAR(RepeatShare(5), 1.0 / 575757, 1e-18);
}

TEST(PairStatistic, ExpectsEachPairFromItsNumbersCounts) {
  // Every draw the same five: each of its ten pairs is expected exactly as often as it comes,
  // and every other pair has a number never drawn, so nothing is out of place.
  const std::vector<DrawRecord> same(50, Record({3, 9, 14, 22, 31}));
  EXPECT_NEAR(PairStatistic(TallyDraws(same)), 0, 1e-9);
  // Two disjoint draws taking turns: pairs across the two sets never come though their
  // numbers do.
  std::vector<DrawRecord> turns;
  turns.reserve(40);
  for (int i = 0; i < 40; ++i) {
    turns.push_back(i % 2 == 0 ? Record({1, 2, 3, 4, 5}) : Record({6, 7, 8, 9, 10}));
  }
  // 45 pairs among the ten numbers, each number 20 times: scale 10 x 40 / (45 x 400) = 1/45;
  // each pair expects 400/45; 20 pairs come 20 times, 25 never.
  const double e = 400.0 / 45;
  const double hand = 20 * (20 - e) * (20 - e) / e + 25 * e;
  EXPECT_NEAR(PairStatistic(TallyDraws(turns)), hand, 1e-9);
}

// --- the exact figures -------------------------------------------------------------------------

// Eight draws, number 1 in every one of them, the rest going round 2..39.
std::vector<DrawRecord> EightWithNumberOne() {
  std::vector<DrawRecord> draws;
  int next = 0;
  for (int i = 0; i < 8; ++i) {
    Numbers n{1, 0, 0, 0, 0};
    for (int j = 1; j < kNumbersPerDraw; ++j) n[static_cast<std::size_t>(j)] = 2 + next++ % 38;
    draws.push_back(Record(n));
  }
  return draws;
}

TEST(ComputeFairnessReport, EachNumberAloneMatchesTheHandWorkedBinomialAndHolm) {
  // The eight draws at the end of a history of 208.
  std::vector<DrawRecord> draws = History(Fault::kNone, 200, 5);
  const std::vector<DrawRecord> eight = EightWithNumberOne();
  draws.insert(draws.end(), eight.begin(), eight.end());
  const FairnessReportData r = Report(StoreOf(draws), {200, 8}, 99, 1);

  const double p = 5.0 / 39;
  const double q = 34.0 / 39;
  // Eight of eight: no count is less likely, so p is P(8) = (5/39)^8 alone.
  EXPECT_NEAR(r.alone[1].p / std::pow(p, 8), 1, 1e-6);
  // Holm over 39: the smallest p is multiplied by 39.
  EXPECT_NEAR(r.alone[1].holm / (39 * std::pow(p, 8)), 1, 1e-6);
  // Never drawn (numbers 34..39 here, 32 numbers share 2..33): every count but one is at most
  // as likely as 0, so p = 1 - P(1) = 1 - 8 (5/39)(34/39)^7.
  EXPECT_EQ(r.alone[39].count, 0);
  EXPECT_NEAR(r.alone[39].p, 1 - 8 * p * std::pow(q, 7), 1e-9);
  // Drawn once: P(1) is the likeliest count, so p = 1.
  EXPECT_EQ(r.alone[2].count, 1);
  EXPECT_NEAR(r.alone[2].p, 1, 1e-12);
  EXPECT_EQ(r.numbers_out, std::vector<int>{1});
  const FairnessTestRow& each = r.Test(FairnessTestKind::kEachNumber);
  EXPECT_EQ(each.method, PMethod::kBinomialHolm);
  EXPECT_DOUBLE_EQ(each.p, r.alone[1].holm);
  // The five corrected together: the smallest p times five.
  EXPECT_NEAR(each.holm, std::min(1.0, 5 * each.p), 1e-15);
  EXPECT_TRUE(each.differs);
  EXPECT_TRUE(r.differs);
  EXPECT_EQ(FairnessVerdict(r).rfind("These draws differ from fair draws in: ", 0), 0u);
  EXPECT_NE(FairnessVerdict(r).find("the number 1 (p < 0.0001)"), std::string::npos)
      << FairnessVerdict(r);
}

TEST(ComputeFairnessReport, HolmOverTheFiveStepsDown) {
  const FairnessReportData r = WholeReport(History(Fault::kCouples, 600, 11), 199, 3);
  std::vector<double> p;
  for (const FairnessTestRow& row : r.tests) p.push_back(row.p);
  std::vector<std::size_t> order = {0, 1, 2, 3, 4};
  std::sort(order.begin(), order.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
  double running = 0;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    running = std::max(running, std::min(1.0, static_cast<double>(5 - rank) * p[order[rank]]));
    EXPECT_NEAR(r.tests[order[rank]].holm, running, 1e-15);
    EXPECT_EQ(r.tests[order[rank]].differs, running < 0.05);
  }
  EXPECT_DOUBLE_EQ(r.overall, std::min(1.0, 5 * p[order[0]]));
}

TEST(ComputeFairnessReport, KeepsTheCorrectedChiSquareOfStats) {
  const DrawStore store = DrawStore::Builtin();
  const FairnessReportData r = Report(store, {0, store.TotalDraws()}, 99, 1);
  EXPECT_EQ(r.numbers_report, FairnessReport(store, store.TotalDraws(), "Test history"));
  const FairnessResult plain = ComputeFairness(store.Archive());
  const FairnessTestRow& numbers = r.Test(FairnessTestKind::kNumbers);
  EXPECT_DOUBLE_EQ(numbers.statistic, plain.statistic);
  EXPECT_DOUBLE_EQ(numbers.p, plain.p_value);
  EXPECT_EQ(numbers.df, 38);
  EXPECT_EQ(numbers.method, PMethod::kChiSquare);
  // The last 100 draws give the report of `stats --last 100`.
  const FairnessReportData last = Report(store, {store.TotalDraws() - 100, 100}, 99, 1);
  EXPECT_EQ(last.numbers_report, FairnessReport(store, 100, "Test history"));
}

// --- p over fair histories ---------------------------------------------------------------------

// The Kolmogorov-Smirnov distances of `p` from the uniform law: the largest excess of the
// empirical distribution over the uniform one (p too small) and the largest either way.
struct Distance {
  double too_small = 0;
  double either = 0;
};

Distance FromUniform(std::vector<double> p) {
  std::sort(p.begin(), p.end());
  Distance d;
  const double n = static_cast<double>(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double above = static_cast<double>(i + 1) / n - p[i];
    const double below = p[i] - static_cast<double>(i) / n;
    d.too_small = std::max(d.too_small, above);
    d.either = std::max({d.either, above, below});
  }
  return d;
}

TEST(ComputeFairnessReport, PIsUniformOverFairHistories) {
  constexpr int kHistories = 200;
  // The KS distance a uniform sample of 200 exceeds once in a thousand.
  const double loose = 1.95 / std::sqrt(kHistories);
  std::array<std::vector<double>, kFairnessTests> p;
  std::vector<double> one_number;
  for (int h = 0; h < kHistories; ++h) {
    const FairnessReportData r =
        WholeReport(History(Fault::kNone, 300, 7000 + static_cast<std::uint64_t>(h)), 199,
                    static_cast<std::uint64_t>(h) + 1);
    for (std::size_t t = 0; t < kFairnessTests; ++t) p[t].push_back(r.tests[t].p);
    one_number.push_back(r.alone[static_cast<std::size_t>(h % kNumberCount + 1)].p);
  }
  for (FairnessTestKind kind : {FairnessTestKind::kNumbers, FairnessTestKind::kPairs,
                                FairnessTestKind::kSkips, FairnessTestKind::kRepeats}) {
    EXPECT_LT(FromUniform(p[static_cast<std::size_t>(kind)]).either, loose)
        << FairnessTestKey(kind);
  }
  // A single number's exact p is uniform up to the steps of a count.
  EXPECT_LT(FromUniform(one_number).either, loose);
  // Holm over 39 may only be careful: its p is never smaller than uniform.
  EXPECT_LT(FromUniform(p[static_cast<std::size_t>(FairnessTestKind::kEachNumber)]).too_small,
            loose);
}

// --- planted faults ----------------------------------------------------------------------------

struct PlantedCase {
  Fault fault;
  std::vector<FairnessTestKind> finders;
};

class PlantedFault : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedFault, IsFoundByItsTestAndMostlyNotByTheOthers) {
  constexpr int kHistories = 20;
  std::array<int, kFairnessTests> found{};
  for (int h = 0; h < kHistories; ++h) {
    const FairnessReportData r =
        WholeReport(History(GetParam().fault, 600, 500 + static_cast<std::uint64_t>(h)), 999, 9);
    for (std::size_t t = 0; t < kFairnessTests; ++t) found[t] += r.tests[t].p < 0.01 ? 1 : 0;
  }
  for (FairnessTestKind kind : kFairnessTestKinds) {
    const int n = found[static_cast<std::size_t>(kind)];
    const bool finder = std::find(GetParam().finders.begin(), GetParam().finders.end(), kind) !=
                        GetParam().finders.end();
    if (finder) {
      EXPECT_GE(n, kHistories - 1) << FairnessTestKey(kind);
    } else {
      EXPECT_LE(n, kHistories / 5) << FairnessTestKey(kind);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedFault,
    ::testing::Values(PlantedCase{Fault::kNone, {}},
                      PlantedCase{Fault::kHotNumber,
                                  {FairnessTestKind::kNumbers, FairnessTestKind::kEachNumber}},
                      PlantedCase{Fault::kCouples, {FairnessTestKind::kPairs}},
                      PlantedCase{Fault::kRepeats, {FairnessTestKind::kRepeats}}));

// --- the simulation ----------------------------------------------------------------------------

TEST(ComputeFairnessReport, GivesTheSameReportOnAnyNumberOfThreads) {
  const DrawStore store = StoreOf(History(Fault::kNone, 400, 21));
  std::vector<std::string> texts;
  for (int threads : {1, 3, 8}) {
    FairnessOptions options;
    options.sims = 301;
    options.seed = 77;
    options.threads = threads;
    std::atomic<int> progress{0};
    options.progress = &progress;
    const auto r = ComputeFairnessReport(store, {0, 400}, "h", options);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(progress.load(), 301);
    texts.push_back(FairnessReportText(*r) + FairnessReportCsv(*r));
  }
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(texts[0], texts[2]);
  // Another seed simulates other histories.
  const FairnessReportData other = Report(store, {0, 400}, 301, 78);
  EXPECT_NE(texts[0], FairnessReportText(other) + FairnessReportCsv(other));
}

TEST(SimulateFairTally, DependsOnTheSeedAndTheIndexOnly) {
  const DrawTally a = SimulateFairTally(300, 5, 12);
  const DrawTally b = SimulateFairTally(300, 5, 12);
  const DrawTally c = SimulateFairTally(300, 5, 13);
  EXPECT_EQ(a.pairs, b.pairs);
  EXPECT_EQ(a.skips, b.skips);
  EXPECT_NE(a.pairs, c.pairs);
  int total = 0;
  for (int n = 1; n <= kNumberCount; ++n) total += a.counts[static_cast<std::size_t>(n)];
  EXPECT_EQ(total, 5 * 300);
}

TEST(ComputeFairnessReport, StopsWhenCancelled) {
  const DrawStore store = DrawStore::Builtin();
  std::atomic<bool> cancel{true};
  FairnessOptions options;
  options.cancel = &cancel;
  EXPECT_FALSE(ComputeFairnessReport(store, {0, store.TotalDraws()}, "h", options).has_value());
}

TEST(ComputeFairnessReport, RefusesARangeTheStoreDoesNotHold) {
  const DrawStore store = DrawStore::Builtin();
  FairnessOptions options;
  options.sims = 9;
  for (const DrawRange range : {DrawRange{0, 0}, DrawRange{-1, 5}, DrawRange{600, 3}}) {
    EXPECT_FALSE(ComputeFairnessReport(store, range, "h", options).has_value()) << range.first;
  }
  EXPECT_TRUE(ComputeFairnessReport(store, {601, 1}, "h", options).has_value());
}

// --- the texts ---------------------------------------------------------------------------------

TEST(FairnessReportCsv, HasTheHeaderOneLineATestAndTheOverallLine) {
  const FairnessReportData r = WholeReport(History(Fault::kRepeats, 600, 3), 199, 2);
  const std::string csv = FairnessReportCsv(r);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < csv.size()) {
    const std::size_t end = csv.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(csv.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "test,statistic,df,p,method,verdict");
  const char* keys[] = {"numbers,", "each-number,", "pairs,", "skips,", "repeats,"};
  const char* methods[] = {",chi-square,", ",binomial-holm,", ",simulation,", ",simulation,",
                           ",simulation,"};
  for (std::size_t t = 0; t < 5; ++t) {
    EXPECT_EQ(lines[t + 1].rfind(keys[t], 0), 0u) << lines[t + 1];
    EXPECT_NE(lines[t + 1].find(methods[t]), std::string::npos) << lines[t + 1];
  }
  EXPECT_NE(lines[1].find(",38,"), std::string::npos);
  EXPECT_TRUE(lines[5].ends_with(",simulation,differs")) << lines[5];
  EXPECT_TRUE(lines[6].starts_with("overall,,,")) << lines[6];
  EXPECT_TRUE(lines[6].ends_with(",holm,differs")) << lines[6];
}

TEST(FairnessReportText, OpensWithTheVerdictAndItsMeaning) {
  const FairnessReportData r = WholeReport(History(Fault::kNone, 300, 7001), 199, 2);
  ASSERT_FALSE(r.differs);
  const std::string text = FairnessReportText(r);
  EXPECT_TRUE(text.starts_with("Fairness report: Test history, 300 draws, Friday 1991-05-24 to "))
      << text;
  const std::size_t verdict = text.find("\n\nNothing here tells these draws from fair draws.\n");
  ASSERT_NE(verdict, std::string::npos);
  EXPECT_LT(verdict, text.find("test "));
  EXPECT_NE(text.find("\"due\""), std::string::npos);
  EXPECT_NE(text.find(r.numbers_report), std::string::npos);
}

TEST(FairnessPText, WritesSmallPWithTheirDigits) {
  EXPECT_EQ(FairnessPText(0.5312), "0.531");
  EXPECT_EQ(FairnessPText(0.0004), "0.0004");
  EXPECT_EQ(FairnessPText(0.00001), "< 0.0001");
  EXPECT_EQ(FairnessPText(1), "1.000");
}

// --- ranges ------------------------------------------------------------------------------------

struct RangeCase {
  RangeChoice choice;
  int first;  // -1: refused
  int count;
};

class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, NameTheDrawsByTheCalendar) {
  const DrawStore store = DrawStore::Builtin();
  const auto range = ResolveDrawRange(store, GetParam().choice);
  if (GetParam().first < 0) {
    ASSERT_TRUE(std::holds_alternative<std::string>(range));
    EXPECT_FALSE(std::get<std::string>(range).empty());
    return;
  }
  ASSERT_TRUE(std::holds_alternative<DrawRange>(range)) << std::get<std::string>(range);
  EXPECT_EQ(std::get<DrawRange>(range).first, GetParam().first);
  EXPECT_EQ(std::get<DrawRange>(range).count, GetParam().count);
}

using Kind = RangeChoice::Kind;
INSTANTIATE_TEST_SUITE_P(
    Builtin, Ranges,
    ::testing::Values(
        RangeCase{{Kind::kWhole, 0, {}, {}}, 0, 602},
        RangeCase{{Kind::kLast, 100, {}, {}}, 502, 100},
        RangeCase{{Kind::kLast, 602, {}, {}}, 0, 602}, RangeCase{{Kind::kLast, 0, {}, {}}, -1, 0},
        RangeCase{{Kind::kLast, 603, {}, {}}, -1, 0},
        // Friday May 24 to Friday June 7, 1991: five draws.
        RangeCase{{Kind::kDates, 0, CivilDate{1991, 5, 24}, CivilDate{1991, 6, 7}}, 0, 5},
        // A Saturday start and a Thursday end take the draws between.
        RangeCase{{Kind::kDates, 0, CivilDate{1991, 5, 25}, CivilDate{1991, 6, 6}}, 1, 3},
        RangeCase{{Kind::kDates, 0, CivilDate{1997, 1, 1}, {}}, 586, 16},
        RangeCase{{Kind::kDates, 0, {}, CivilDate{1991, 5, 31}}, 0, 3},
        RangeCase{{Kind::kDates, 0, CivilDate{1991, 6, 8}, CivilDate{1991, 6, 10}}, -1, 0},
        RangeCase{{Kind::kDates, 0, CivilDate{1991, 6, 7}, CivilDate{1991, 5, 24}}, -1, 0},
        RangeCase{{Kind::kDates, 0, CivilDate{1980, 1, 1}, CivilDate{1990, 1, 1}}, -1, 0}));

TEST(ResolveDrawRange, ReadsAHistorysOwnDates) {
  const DrawStore store = testing_dates::DailyStore(300);
  const DrawCalendar calendar(store);
  RangeChoice choice{Kind::kDates, 0, CivilDate{2020, 6, 10}, CivilDate{2020, 6, 12}};
  const auto range = ResolveDrawRange(store, choice);
  ASSERT_TRUE(std::holds_alternative<DrawRange>(range));
  EXPECT_EQ(std::get<DrawRange>(range).first, 300 - 7);
  EXPECT_EQ(std::get<DrawRange>(range).count, 3);
  EXPECT_EQ(calendar.IsoDate(std::get<DrawRange>(range).first), "2020-06-10");
}

}  // namespace
}  // namespace lk
