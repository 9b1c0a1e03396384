// Builds the built-in draw history (602 draws, Friday May 24, 1991 to Tuesday February 25,
// 1997) by a fixed-seed search for draws that give the figures the views are known to show,
// checks every one of those figures on the finished block, and writes it to argv[1].
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/draw_store.h"
#include "ui/draws_window.h"

namespace lk {
namespace {

constexpr int kDraws = 602;
constexpr int kLast = kDraws - 1;
constexpr int kFirstRecent = kDraws - kRingSlots;  // archive index of RecentDraws row 1
constexpr int kBlockSize = kArchiveOffset + kRecordSize * kDraws;
constexpr int kRingPosition = 186;
constexpr int kRingPasses = 2;

using Draw = std::array<int, 5>;
using Counts = std::array<int, 40>;  // indexed by number, element 0 unused

// splitmix64: small, fast, and the same sequence on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform 0..n - 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

// RecentDraws row (1..208) of an archive index among the last 208.
int RowOf(int index) { return index - kFirstRecent + 1; }
int IndexOfRow(int row) { return row + kFirstRecent - 1; }
// 'OVERDUE' block 0..4 of a RecentDraws row.
int BlockOfRow(int row) {
  int block = 0;
  while (block < 4 && row >= FindDrawsWindow(block + 2)->start_row) ++block;
  return block;
}

// Records whose numbers are known outright.
struct FixedDraw {
  int index;
  Draw numbers;
};
const std::array<FixedDraw, 7> kFixedDraws = {{
    {0, {6, 10, 23, 24, 30}},
    {394, {10, 16, 23, 31, 35}},
    {415, {6, 18, 23, 37, 38}},
    {416, {10, 21, 25, 28, 35}},
    // The two newest draws with number 1 share out its eight partners of the last 13 draws.
    {594, {1, 8, 11, 21, 29}},
    {598, {1, 32, 35, 36, 38}},
    {kLast, {5, 19, 22, 32, 38}},
}};

bool IsFixed(int index) {
  for (const FixedDraw& f : kFixedDraws)
    if (f.index == index) return true;
  return false;
}
bool FixedHas(int index, int number) {
  for (const FixedDraw& f : kFixedDraws)
    if (f.index == index)
      return std::find(f.numbers.begin(), f.numbers.end(), number) != f.numbers.end();
  return false;
}

// Run lengths of CountSkips: for every occurrence at index i > kLast - stretch the run back to
// the previous occurrence, then the open run when the newest draw lacks the number.
std::vector<int> SkipRuns(const std::vector<bool>& has, int stretch) {
  std::vector<int> runs;
  int prev = 0;
  for (int i = 0; i <= kLast; ++i) {
    if (!has[static_cast<std::size_t>(i)]) continue;
    int run = i - prev;
    prev = i + 1;
    if (i > kLast - stretch) runs.push_back(run);
  }
  if (prev < kLast + 1) runs.push_back(kLast + 1 - prev);
  return runs;
}
int CountRuns(const std::vector<int>& runs, int length) {
  return static_cast<int>(std::count(runs.begin(), runs.end(), length));
}

// Where one number is drawn: `movable` holds the occurrences that may move, each within its
// `range` entry [lo, hi], never onto a fixed record.
struct Occurrences {
  std::vector<bool> has = std::vector<bool>(kDraws, false);
  std::vector<int> movable;
  std::vector<std::array<int, 2>> range;
};

// Simulated annealing of the movable occurrences until `penalty` is 0; false if it never is.
bool AnnealOccurrences(Occurrences& occ,
                       const std::function<double(const std::vector<bool>&)>& penalty, Rng& rng) {
  double current = penalty(occ.has);
  for (int round = 0; round < 40 && current > 0; ++round) {
    const int steps = 200000;
    for (int t = 0; t < steps && current > 0; ++t) {
      double temperature = 2.0 * std::pow(0.01, static_cast<double>(t) / steps);
      std::size_t k = static_cast<std::size_t>(rng.Below(static_cast<int>(occ.movable.size())));
      int from = occ.movable[k];
      int to = occ.range[k][0] + rng.Below(occ.range[k][1] - occ.range[k][0] + 1);
      if (occ.has[static_cast<std::size_t>(to)] || IsFixed(to)) continue;
      occ.has[static_cast<std::size_t>(from)] = false;
      occ.has[static_cast<std::size_t>(to)] = true;
      double next = penalty(occ.has);
      if (next <= current || rng.Unit() < std::exp((current - next) / temperature)) {
        occ.movable[k] = to;
        current = next;
      } else {
        occ.has[static_cast<std::size_t>(to)] = false;
        occ.has[static_cast<std::size_t>(from)] = true;
      }
    }
  }
  return current == 0;
}

// How far `value` lies outside [lo, hi]; 0 inside.
double Outside(int value, int lo, int hi) {
  return value < lo ? lo - value : value > hi ? value - hi : 0;
}

// Number 1: counts 18, 5, 5, 1, 2 in the five blocks, position sums that fix its five fits,
// and the skip runs of its last 208 draws.
bool PlaceNumberOne(Occurrences& occ, Rng& rng) {
  for (int row : {187, 201, 205}) occ.has[static_cast<std::size_t>(IndexOfRow(row))] = true;
  auto add = [&](int count, int lo, int hi) {
    while (count > 0) {
      int i = lo + rng.Below(hi - lo + 1);
      if (occ.has[static_cast<std::size_t>(i)] || IsFixed(i)) continue;
      occ.has[static_cast<std::size_t>(i)] = true;
      occ.movable.push_back(i);
      occ.range.push_back({lo, hi});
      --count;
    }
  };
  add(48, 1, kFirstRecent - 1);
  add(18, IndexOfRow(1), IndexOfRow(104));
  add(5, IndexOfRow(105), IndexOfRow(156));
  add(5, IndexOfRow(157), IndexOfRow(182));
  auto penalty = [](const std::vector<bool>& has) {
    std::array<int, 5> sums{};
    for (int row = 1; row <= kRingSlots; ++row)
      if (has[static_cast<std::size_t>(IndexOfRow(row))])
        sums[static_cast<std::size_t>(BlockOfRow(row))] += row;
    double p = std::abs(sums[0] - 951) + std::abs(sums[1] - 645) + std::abs(sums[2] - 865);
    std::vector<int> runs = SkipRuns(has, kRingSlots);
    p += 4.0 * (std::abs(CountRuns(runs, 0) - 4) + std::abs(CountRuns(runs, 13) - 3) +
                std::abs(CountRuns(runs, 20) - 1));
    return p;
  };
  return AnnealOccurrences(occ, penalty, rng);
}

// Number 6: four runs of 0 (one from the first draw) and one of 36 since the first draw, and
// counts that leave room for the window figures.
bool PlaceNumberSix(Occurrences& occ, const std::vector<bool>& one, Rng& rng) {
  for (const FixedDraw& f : kFixedDraws)
    if (FixedHas(f.index, 6)) occ.has[static_cast<std::size_t>(f.index)] = true;
  // Never in draw 1, so that the first draw's run of 0 stands alone instead of opening a pair.
  int count = 74;
  while (count > 0) {
    int i = 2 + rng.Below(kLast - 1);
    if (occ.has[static_cast<std::size_t>(i)] || IsFixed(i)) continue;
    occ.has[static_cast<std::size_t>(i)] = true;
    occ.movable.push_back(i);
    occ.range.push_back({2, kLast});
    --count;
  }
  auto penalty = [&one](const std::vector<bool>& has) {
    std::array<int, 5> blocks{};
    int partners = 0;
    for (int row = 1; row <= kRingSlots; ++row) {
      std::size_t i = static_cast<std::size_t>(IndexOfRow(row));
      if (!has[i]) continue;
      ++blocks[static_cast<std::size_t>(BlockOfRow(row))];
      if (one[i]) ++partners;
    }
    int w13 = blocks[4], w26 = w13 + blocks[3], w52 = w26 + blocks[2], w104 = w52 + blocks[1];
    int w208 = w104 + blocks[0];
    int u = 7 * blocks[0] + 28 * blocks[1] + 84 * blocks[2] + 224 * blocks[3] + 520 * blocks[4];
    double p = Outside(w208, 20, 38) + Outside(w104, 9, 21) + Outside(w52, 4, 12) +
               Outside(w26, 2, 6) + Outside(w13, 1, 4) + Outside(partners, 2, 6) +
               Outside(u, 900, 3200) / 7.0;
    std::vector<int> runs = SkipRuns(has, kDraws);
    p += 4.0 * (std::abs(CountRuns(runs, 0) - 4) + std::abs(CountRuns(runs, 36) - 1));
    return p;
  };
  return AnnealOccurrences(occ, penalty, rng);
}

// The counts the remaining figures depend on, kept up to date move by move.
struct Tally {
  std::array<Counts, 5> blocks{};  // per 'OVERDUE' block of RecentDraws
  Counts total{};                  // all 602 draws
  Counts first600{};               // draws 0..599
  Counts partners{};               // draws of the last 208 that hold number 1

  void Add(int index, int number, bool with_one, int sign) {
    std::size_t n = static_cast<std::size_t>(number);
    total[n] += sign;
    if (index < 600) first600[n] += sign;
    if (index >= kFirstRecent) {
      blocks[static_cast<std::size_t>(BlockOfRow(RowOf(index)))][n] += sign;
      if (with_one) partners[n] += sign;
    }
  }
};

// Penalty of the remaining figures: frequency windows, 'OVERDUE' ratings, partners of 1,
// the whole-history range and the count of 7. Zero means they all hold.
double TallyPenalty(const Tally& t) {
  std::array<Counts, 5> windows{};  // 208, 104, 52, 26, 13 newest draws
  for (int n = 1; n <= 39; ++n) {
    int sum = 0;
    for (int b = 4; b >= 0; --b) {
      sum += t.blocks[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)];
      windows[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)] = sum;
    }
  }
  double p = 0;
  auto range_with_ends = [&p](const Counts& c, int lo, int hi, const std::vector<int>& skip) {
    int top = -1, bottom = 1 << 20;
    for (int n = 1; n <= 39; ++n) {
      if (std::find(skip.begin(), skip.end(), n) != skip.end()) continue;
      int v = c[static_cast<std::size_t>(n)];
      p += Outside(v, lo, hi);
      top = std::max(top, v);
      bottom = std::min(bottom, v);
    }
    p += std::abs(top - hi) + std::abs(bottom - lo);
  };
  // 208 draws: 21 alone at 41, 19 alone at 17.
  const Counts& w208 = windows[0];
  p += 2.0 * (std::abs(w208[21] - 41) + std::abs(w208[19] - 17));
  for (int n = 1; n <= 39; ++n)
    if (n != 21 && n != 19) p += Outside(w208[static_cast<std::size_t>(n)], 18, 40);
  range_with_ends(windows[1], 7, 23, {});
  range_with_ends(windows[2], 2, 14, {});
  range_with_ends(windows[3], 1, 7, {});
  const std::vector<int> absent13 = {2, 4, 13, 23, 24, 26};
  for (int n : absent13) p += 2.0 * windows[4][static_cast<std::size_t>(n)];
  range_with_ends(windows[4], 1, 5, absent13);
  range_with_ends(t.total, 53, 98, {});
  p += std::abs(t.first600[7] - 87);
  // Partners of 1 over the last 208 draws.
  for (int n = 2; n <= 39; ++n) {
    int v = t.partners[static_cast<std::size_t>(n)];
    if (n == 18 || n == 33 || n == 34) {
      p += 2.0 * v;
    } else if (n == 21) {
      p += 2.0 * std::abs(v - 8);
    } else {
      p += Outside(v, 1, 7);
    }
  }
  // 'OVERDUE': the shifted rating of n is (U(38) - U(n)) / 728. U(38) is aimed at 3475, which
  // puts 1 (U 1950) in the middle of its band and 2 at 574, and takes 5 of the newest 13.
  constexpr int kHotU = 3475;
  std::array<int, 40> u{};
  for (int n = 1; n <= 39; ++n) {
    std::size_t i = static_cast<std::size_t>(n);
    u[i] = 7 * t.blocks[0][i] + 28 * t.blocks[1][i] + 84 * t.blocks[2][i] + 224 * t.blocks[3][i] +
           520 * t.blocks[4][i];
  }
  double over = std::abs(u[38] - kHotU);
  struct Band {
    int number, lo, hi;  // bounds of U(38) - U(number) for the stated bar
  };
  constexpr std::array<Band, 5> kBands = {
      {{35, 36, 70}, {31, 106, 140}, {1, 1509, 1543}, {13, 2807, 2841}, {2, 2901, 2901}}};
  for (int n = 1; n <= 39; ++n) {
    if (n == 38) continue;
    int d = kHotU - u[static_cast<std::size_t>(n)];
    int lo = 1, hi = 2900;  // cooler than 38, hotter than 2
    for (const Band& band : kBands)
      if (band.number == n) lo = band.lo, hi = band.hi;
    over += Outside(d, lo, hi);
  }
  return p + over / 28.0;
}

// The archive being built, draw index 0..601.
struct History {
  std::array<Draw, kDraws> draws{};
};

// Fills every record that is not fixed around the placed numbers, then anneals the free
// numbers until every count figure holds. A draw's `locked` numbers stay where they are and
// its `banned` numbers are never put into it.
bool FillDraws(History& h, const std::vector<bool>& one, const std::vector<bool>& six, Rng& rng) {
  std::vector<std::uint64_t> mask(kDraws, 0), locked(kDraws, 0), banned(kDraws, 0);
  for (int i = 0; i < kDraws; ++i) {
    std::size_t si = static_cast<std::size_t>(i);
    (one[si] ? locked : banned)[si] |= 1ull << 1;
    (six[si] ? locked : banned)[si] |= 1ull << 6;
  }
  // Six numbers stay out of the newest 13 draws.
  for (int i = IndexOfRow(FindDrawsWindow(5)->start_row); i <= kLast; ++i)
    for (int n : {2, 4, 13, 23, 24, 26}) banned[static_cast<std::size_t>(i)] |= 1ull << n;
  // Counts that a single move could only reach across a wall of the 'OVERDUE' weights (520 a
  // draw in the newest block, 224 in the one before), so they are placed outright: 38 needs 5
  // of the newest 13 for 2 to sit 2901/728 below it, 35 and 31 follow it too closely for
  // fewer, and the two coldest need exactly one of the 13 draws before those.
  struct Placement {
    int number, first_row, last_row, count;
  };
  for (const Placement& p :
       {Placement{38, 196, 208, 5}, Placement{35, 196, 208, 5}, Placement{31, 196, 208, 5},
        Placement{2, 183, 195, 1}, Placement{13, 183, 195, 1}}) {
    std::vector<int> open;
    int missing = p.count;
    for (int i = IndexOfRow(p.first_row); i <= IndexOfRow(p.last_row); ++i) {
      if (FixedHas(i, p.number)) --missing;
      if (!IsFixed(i)) open.push_back(i);
    }
    while (missing > 0) {
      std::size_t i = static_cast<std::size_t>(
          open[static_cast<std::size_t>(rng.Below(static_cast<int>(open.size())))]);
      if ((locked[i] >> p.number & 1) || std::popcount(locked[i]) == 5) continue;
      locked[i] |= 1ull << p.number;
      --missing;
    }
    for (int i : open)
      if (!(locked[static_cast<std::size_t>(i)] >> p.number & 1))
        banned[static_cast<std::size_t>(i)] |= 1ull << p.number;
  }
  std::vector<int> free_draws;
  Tally tally;
  for (int i = 0; i < kDraws; ++i) {
    std::size_t si = static_cast<std::size_t>(i);
    Draw& d = h.draws[si];
    if (IsFixed(i)) {
      for (const FixedDraw& f : kFixedDraws)
        if (f.index == i) d = f.numbers;
    } else {
      std::size_t filled = 0;
      for (int n = 1; n <= 39; ++n)
        if (locked[si] >> n & 1) d[filled++] = n;
      std::uint64_t used = locked[si];
      while (filled < 5) {
        int n = 1 + rng.Below(39);
        if ((used | banned[si]) >> n & 1) continue;
        used |= 1ull << n;
        d[filled++] = n;
      }
      free_draws.push_back(i);
    }
    for (int n : d) mask[si] |= 1ull << n;
    bool with_one = (mask[si] >> 1) & 1;
    for (int n : d) tally.Add(i, n, with_one, +1);
  }
  auto set = [&](int i, std::size_t j, int value) {
    std::size_t si = static_cast<std::size_t>(i);
    int old = h.draws[si][j];
    bool with_one = (mask[si] >> 1) & 1;
    tally.Add(i, old, with_one, -1);
    tally.Add(i, value, with_one, +1);
    mask[si] = (mask[si] & ~(1ull << old)) | (1ull << value);
    h.draws[si][j] = value;
  };
  // May draw i give up x and take y?
  auto can_trade = [&](int i, int x, int y) {
    std::size_t si = static_cast<std::size_t>(i);
    return !(locked[si] >> x & 1) && !((mask[si] | banned[si]) >> y & 1);
  };
  // Draws that a swap may exchange numbers between: the same block, or both before the last 208.
  auto same_block = [](int a, int b) {
    if (a < kFirstRecent || b < kFirstRecent) return a < kFirstRecent && b < kFirstRecent;
    return BlockOfRow(RowOf(a)) == BlockOfRow(RowOf(b));
  };
  auto pick = [&]() {
    return free_draws[static_cast<std::size_t>(rng.Below(static_cast<int>(free_draws.size())))];
  };
  double current = TallyPenalty(tally);
  for (int round = 0; round < 60 && current > 0; ++round) {
    const int steps = 2000000;
    for (int t = 0; t < steps && current > 0; ++t) {
      double temperature = 1.5 * std::pow(0.02, static_cast<double>(t) / steps);
      int a = pick();
      std::size_t ja = static_cast<std::size_t>(rng.Below(5));
      int x = h.draws[static_cast<std::size_t>(a)][ja];
      int b = -1;
      std::size_t jb = 0;
      int y = 0;
      if (rng.Below(2) == 0) {  // replace x by a number the draw lacks
        y = 1 + rng.Below(39);
        if (!can_trade(a, x, y)) continue;
        set(a, ja, y);
      } else {  // swap x with a number of another draw of the same block
        b = pick();
        jb = static_cast<std::size_t>(rng.Below(5));
        y = h.draws[static_cast<std::size_t>(b)][jb];
        if (b == a || !same_block(a, b) || !can_trade(a, x, y) || !can_trade(b, y, x)) continue;
        set(a, ja, y);
        set(b, jb, x);
      }
      double next = TallyPenalty(tally);
      if (next <= current || rng.Unit() < std::exp((current - next) / temperature)) {
        current = next;
      } else {
        set(a, ja, x);
        if (b >= 0) set(b, jb, y);
      }
    }
  }
  for (Draw& d : h.draws) std::sort(d.begin(), d.end());
  return current == 0;
}

// Archive index of ring slot `slot` when the newest draw sits in slot kRingPosition.
int ArchiveOfSlot(int slot) {
  int back = (kRingPosition - slot + kRingSlots) % kRingSlots;
  return kLast - back;
}

// The stored block: header, the ring with the newest draw in slot 186, pad byte, archive.
std::vector<std::uint8_t> Serialize(const History& h) {
  std::vector<std::uint8_t> block(kBlockSize, 0);
  block[0] = kRingPosition;
  block[1] = kRingPasses;
  block[2] = 200;
  auto put = [&block](std::size_t offset, const Draw& d) {
    for (std::size_t j = 0; j < 5; ++j) block[offset + j] = static_cast<std::uint8_t>(d[j]);
  };
  for (int slot = 1; slot <= kRingSlots; ++slot)
    put(static_cast<std::size_t>(kRecordSize * slot),
        h.draws[static_cast<std::size_t>(ArchiveOfSlot(slot))]);
  for (int i = 0; i < kDraws; ++i)
    put(static_cast<std::size_t>(kArchiveOffset + kRecordSize * i),
        h.draws[static_cast<std::size_t>(i)]);
  return block;
}

// ---- checks on the written bytes, each figure by its own formula ---------------------------

// The block read back as the program reads it: archive, and RecentDraws unrolled from the ring.
struct Block {
  std::vector<Draw> archive;
  std::array<Draw, kRingSlots + 2> recent{};  // rows 1..209
};

// The five numbers stored at `offset`.
Draw RecordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  Draw d{};
  for (std::size_t j = 0; j < 5; ++j) d[j] = bytes[offset + j];
  return d;
}

// Reads the archive by the header's count and unrolls the ring from the slot after the newest.
Block Read(const std::vector<std::uint8_t>& bytes) {
  Block b;
  int total = bytes[1] * kRingSlots + bytes[0];
  for (int i = 0; i < total; ++i)
    b.archive.push_back(
        RecordAt(bytes, static_cast<std::size_t>(kArchiveOffset + kRecordSize * i)));
  int cursor = bytes[0];
  for (int k = 1; k <= kRingSlots; ++k) {
    if (++cursor > kRingSlots) cursor = 1;
    b.recent[static_cast<std::size_t>(k)] =
        RecordAt(bytes, static_cast<std::size_t>(kRecordSize * cursor));
  }
  return b;
}

// True when `n` is one of the draw's numbers.
bool Has(const Draw& d, int n) { return std::find(d.begin(), d.end(), n) != d.end(); }

// Fixed-point text with d decimals, rounded half away from zero, keeping a minus sign.
std::string RealText(double x, int d) {
  double scale = std::pow(10.0, d);
  long long v = static_cast<long long>(std::floor(std::fabs(x) * scale + 0.5));
  long long whole = v / static_cast<long long>(scale);
  std::string frac = std::to_string(v % static_cast<long long>(scale));
  frac.insert(0, static_cast<std::size_t>(d) - frac.size(), '0');
  return (x < 0 ? "-" : "") + std::to_string(whole) + "." + frac;
}

// Prints each check and remembers whether any failed.
class Checker {
 public:
  void Expect(bool ok, const std::string& what) {
    std::printf("%s  %s\n", ok ? "ok    " : "FAILED", what.c_str());
    if (!ok) failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// Size, header, pad byte, valid records, ring against archive, and the named records.
void CheckLayout(const std::vector<std::uint8_t>& bytes, const Block& b, Checker& c) {
  c.Expect(bytes.size() == 4056, "block of 4056 bytes");
  c.Expect(bytes[0] == 186 && bytes[1] == 2 && bytes[2] == 200 && bytes[3] == 0 && bytes[4] == 0,
           "header 186, 2, 200, 0, 0");
  c.Expect(bytes[1045] == 0, "pad byte 0");
  bool valid = b.archive.size() == kDraws;
  for (const Draw& d : b.archive)
    for (std::size_t j = 0; j < 5; ++j)
      valid = valid && d[j] >= 1 && d[j] <= 39 && (j == 0 || d[j - 1] < d[j]);
  c.Expect(valid, "602 records of five ascending numbers 1..39");
  bool ring = true;
  for (int m = 0; m < kRingSlots; ++m) {
    int slot = kRingPosition - m;
    if (slot < 1) slot += kRingSlots;
    ring = ring && RecordAt(bytes, static_cast<std::size_t>(kRecordSize * slot)) ==
                       b.archive[static_cast<std::size_t>(kLast - m)];
  }
  c.Expect(ring, "ring slot m places before the newest holds archive 601 - m");
  bool rows = true;
  for (int k = 1; k <= kRingSlots; ++k)
    rows = rows &&
           b.recent[static_cast<std::size_t>(k)] == b.archive[static_cast<std::size_t>(393 + k)];
  c.Expect(rows, "RecentDraws row k is archive 393 + k");
  struct Named {
    int index;
    Draw numbers;
  };
  for (const Named& n : std::vector<Named>{{0, {6, 10, 23, 24, 30}},
                                           {601, {5, 19, 22, 32, 38}},
                                           {394, {10, 16, 23, 31, 35}},
                                           {415, {6, 18, 23, 37, 38}},
                                           {416, {10, 21, 25, 28, 35}}})
    c.Expect(b.archive[static_cast<std::size_t>(n.index)] == n.numbers,
             "archive " + std::to_string(n.index));
}

// Counts of every number over draws window `window` (1..5) of RecentDraws.
Counts WindowCounts(const Block& b, int window) {
  Counts count{};
  for (int k = FindDrawsWindow(window)->start_row; k <= kRingSlots; ++k)
    for (int n : b.recent[static_cast<std::size_t>(k)]) ++count[static_cast<std::size_t>(n)];
  return count;
}

// The numbers whose count is `value`, ascending.
std::vector<int> NumbersWith(const Counts& count, int value) {
  std::vector<int> out;
  for (int n = 1; n <= 39; ++n)
    if (count[static_cast<std::size_t>(n)] == value) out.push_back(n);
  return out;
}

// Frequency Analyzer: CountMax and CountMin of the five windows and who holds them.
void CheckFrequency(const Block& b, Checker& c) {
  struct Case {
    int window, max, min;
  };
  for (const Case& f :
       {Case{1, 41, 17}, Case{2, 23, 7}, Case{3, 14, 2}, Case{4, 7, 1}, Case{5, 5, 0}}) {
    Counts count = WindowCounts(b, f.window);
    int top = 1, bottom = 32000;
    for (int n = 1; n <= 39; ++n) {
      top = std::max(top, count[static_cast<std::size_t>(n)]);
      bottom = std::min(bottom, count[static_cast<std::size_t>(n)]);
    }
    c.Expect(top == f.max && bottom == f.min, "frequency window " + std::to_string(f.window) +
                                                  ": max " + std::to_string(top) + ", min " +
                                                  std::to_string(bottom));
  }
  Counts w208 = WindowCounts(b, 1);
  c.Expect(NumbersWith(w208, 41) == std::vector<int>{21}, "41 draws of 208 for 21 alone");
  c.Expect(NumbersWith(w208, 17) == std::vector<int>{19}, "17 draws of 208 for 19 alone");
  c.Expect(NumbersWith(WindowCounts(b, 5), 0) == std::vector<int>{2, 4, 13, 23, 24, 26},
           "not drawn in the newest 13: 2, 4, 13, 23, 24, 26");
}

// Regression Analyzer for number 1: the five fits' texts and line ends.
void CheckRegression(const Block& b, Checker& c) {
  struct Row {
    int drawn;
    const char *factor, *correlation, *percent, *frequency;
    int x0, y0, x1, y1;
  };
  const std::array<Row, 5> rows = {{
      {31, "-0.25", "-0.0417", "0.174", "14.90", 9, 283, 629, 297},
      {13, "0.73", "0.0663", "0.440", "12.50", 321, 283, 629, 263},
      {8, "-0.17", "-0.0071", "0.005", "15.38", 477, 227, 629, 229},
      {3, "4.44", "0.1043", "1.089", "11.54", 555, 227, 629, 195},
      {2, "10.99", "0.1140", "1.299", "15.38", 594, 200, 629, 161},
  }};
  std::array<int, kRingSlots + 1> flags{};
  for (int i = 1; i <= kRingSlots; ++i)
    flags[static_cast<std::size_t>(i)] = Has(b.recent[static_cast<std::size_t>(i)], 1);
  for (int w = 1; w <= 5; ++w) {
    const Row& want = rows[static_cast<std::size_t>(w - 1)];
    int s = FindDrawsWindow(w)->start_row;
    int n = FindDrawsWindow(w)->size;
    int ksum = 0, drawn = 0;
    for (int k = 1; k <= n; ++k) ksum += k;
    for (int i = s; i <= kRingSlots; ++i) drawn += flags[static_cast<std::size_t>(i)];
    double xbar = static_cast<double>(ksum) / n;
    double ybar = static_cast<double>(drawn) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = s; i <= kRingSlots; ++i) {
      double k = i - s + 1, y = flags[static_cast<std::size_t>(i)];
      sxy = sxy + (k - xbar) * (y - ybar);
      sxx = sxx + (k - xbar) * (k - xbar);
      syy = syy + (y - ybar) * (y - ybar);
    }
    double slope = sxy / sxx;
    double a = ybar - slope * xbar;
    double cov = sxy / n, sx = std::sqrt(sxx / n), sy = std::sqrt(syy / n);
    double r = (cov / sx) / sy;
    double e = n * slope + a;
    double factor = ((e - a) / n) * 1000;
    int y0 = static_cast<int>(a * 270), ye = static_cast<int>(e * 270);
    int base = 365 - 34 * (w + 1);
    std::string got = std::to_string(drawn) + " " + RealText(factor, 2) + " " + RealText(r, 4) +
                      " " + RealText((r * r) * 100, 3) + " " + RealText(ybar * 100, 2) + " (" +
                      std::to_string(3 * s + 6) + "," + std::to_string(base + (ye - y0)) +
                      ")-(629," + std::to_string(base) + ")";
    std::string expected = std::to_string(want.drawn) + " " + want.factor + " " + want.correlation +
                           " " + want.percent + " " + want.frequency + " (" +
                           std::to_string(want.x0) + "," + std::to_string(want.y0) + ")-(" +
                           std::to_string(want.x1) + "," + std::to_string(want.y1) + ")";
    c.Expect(got == expected, "regression of 1, window " + std::to_string(w) + ": " + got);
  }
}

// Partner counts of number 1 over draws window `window`, its own count cleared.
Counts PartnersOfOne(const Block& b, int window) {
  Counts count{};
  for (int k = FindDrawsWindow(window)->start_row; k <= kRingSlots; ++k)
    if (Has(b.recent[static_cast<std::size_t>(k)], 1))
      for (int n : b.recent[static_cast<std::size_t>(k)]) ++count[static_cast<std::size_t>(n)];
  count[1] = 0;
  return count;
}

// Conjunction Analyzer for number 1 over 208 and 13 draws.
void CheckConjunction(const Block& b, Checker& c) {
  Counts w208 = PartnersOfOne(b, 1);
  std::vector<int> zero;
  int top = 1;
  for (int n = 2; n <= 39; ++n) {
    if (w208[static_cast<std::size_t>(n)] == 0) zero.push_back(n);
    top = std::max(top, w208[static_cast<std::size_t>(n)]);
  }
  c.Expect(zero == std::vector<int>{18, 33, 34}, "partners of 1 over 208: none for 18, 33, 34");
  c.Expect(top == 8 && NumbersWith(w208, 8) == std::vector<int>{21},
           "partners of 1 over 208: max 8 for 21 alone");
  Counts w13 = PartnersOfOne(b, 5);
  bool only_ones = true;
  for (int n = 2; n <= 39; ++n) only_ones = only_ones && w13[static_cast<std::size_t>(n)] <= 1;
  c.Expect(only_ones && NumbersWith(w13, 1) == std::vector<int>{8, 11, 21, 29, 32, 35, 36, 38},
           "partners of 1 over 13: one each for 8, 11, 21, 29, 32, 35, 36, 38");
}

// 'OVERDUE' Chart: scale, largest rating, hottest and coldest, and six bar heights.
void CheckOverdue(const Block& b, Checker& c) {
  std::array<double, 40> rating{};
  const double kK = 1.0 / 195;
  for (int w = 1; w <= 5; ++w) {
    Counts count{};
    for (int k = FindDrawsWindow(w)->start_row; k < FindDrawsWindow(w + 1)->start_row; ++k)
      for (int n : b.recent[static_cast<std::size_t>(k)]) ++count[static_cast<std::size_t>(n)];
    double d = FindDrawsWindow(w)->half;
    for (int n = 1; n <= 39; ++n)
      rating[static_cast<std::size_t>(n)] =
          rating[static_cast<std::size_t>(n)] - w * ((count[static_cast<std::size_t>(n)] / d) - kK);
  }
  double lo = 0, hi = -200;
  for (int n = 1; n <= 39; ++n) {
    lo = std::min(lo, rating[static_cast<std::size_t>(n)]);
    hi = std::max(hi, rating[static_cast<std::size_t>(n)]);
  }
  if (lo < 0) {
    hi = hi - lo;
    for (int n = 1; n <= 39; ++n) rating[static_cast<std::size_t>(n)] -= lo;
    lo = 0;
  }
  int scale = static_cast<int>(331 / (hi - lo));
  if (scale == 0) scale = 1;
  double factor = scale * 0.25;
  std::array<int, 40> height{};
  for (int n = 1; n <= 39; ++n)
    height[static_cast<std::size_t>(n)] =
        4 * static_cast<int>(rating[static_cast<std::size_t>(n)] * factor);
  c.Expect(scale == 83, "'OVERDUE' scale " + std::to_string(scale));
  c.Expect(std::fabs(hi - 3.985) < 0.002, "'OVERDUE' largest rating " + std::to_string(hi));
  // Ties are judged with a margin far below one draw's weight (1/728).
  std::vector<int> hottest, coldest;
  for (int n = 1; n <= 39; ++n) {
    if (rating[static_cast<std::size_t>(n)] < 1e-9) hottest.push_back(n);
    if (rating[static_cast<std::size_t>(n)] > hi - 1e-9) coldest.push_back(n);
  }
  c.Expect(hottest == std::vector<int>{38}, "'OVERDUE' hottest 38 alone at 0");
  c.Expect(coldest == std::vector<int>{2}, "'OVERDUE' coldest 2 alone");
  for (auto [n, h] :
       std::vector<std::array<int, 2>>{{38, 0}, {35, 4}, {31, 12}, {1, 172}, {13, 320}, {2, 328}})
    c.Expect(height[static_cast<std::size_t>(n)] == h,
             "'OVERDUE' bar of " + std::to_string(n) + ": " +
                 std::to_string(height[static_cast<std::size_t>(n)]) + " pixels");
}

// SkipCounts of `number` over the last `stretch` draws, with the open run.
std::array<int, 100> CountSkips(const Block& b, int number, int stretch) {
  std::array<int, 100> cells{};
  int prev = 0;
  auto count = [&cells](int run) { ++cells[static_cast<std::size_t>(run < 99 ? run : 99)]; };
  for (int i = 0; i <= kLast; ++i) {
    if (!Has(b.archive[static_cast<std::size_t>(i)], number)) continue;
    int run = i - prev;
    prev = i + 1;
    if (i > kLast - stretch) count(run);
  }
  if (prev < kLast + 1) count(kLast + 1 - prev);
  return cells;
}

// Skipping Habit Table: number 1 over 13 and 208 draws, number 6 since the first draw.
void CheckSkips(const Block& b, Checker& c) {
  std::array<int, 100> one13 = CountSkips(b, 1, 13);
  std::array<int, 100> want13{};
  want13[3] = 2;
  want13[13] = 1;
  c.Expect(one13 == want13, "skips of 1 over 13: 2 in (0, 3), 1 in (1, 3), nothing else");
  std::array<int, 100> one208 = CountSkips(b, 1, 208);
  int sum = 0;
  for (int v : one208) sum += v;
  c.Expect(sum == 32 && one208[0] == 4 && one208[13] == 3 && one208[20] == 1,
           "skips of 1 over 208: total 32, 4 in (0, 0), 3 in (1, 3), 1 in (2, 0)");
  std::array<int, 100> six = CountSkips(b, 6, kDraws);
  c.Expect(Has(b.archive[0], 6) && !Has(b.archive[1], 6) && six[0] == 4 && six[36] == 1,
           "skips of 6 since the first draw: 4 in (0, 0) with the first draw, 1 in (3, 6)");
}

// Frequency Chart to the newest draw, and the Trend Graph of 7 from the first draw.
void CheckWholeHistory(const Block& b, Checker& c) {
  Counts count{};
  for (const Draw& d : b.archive)
    for (int n : d) ++count[static_cast<std::size_t>(n)];
  int top = 1, bottom = 32000;
  for (int n = 1; n <= 39; ++n) {
    top = std::max(top, count[static_cast<std::size_t>(n)]);
    bottom = std::min(bottom, count[static_cast<std::size_t>(n)]);
  }
  c.Expect(top == 98 && bottom == 53,
           "all 602 draws: counts " + std::to_string(bottom) + " to " + std::to_string(top));
  int sevens = 0, x = 7;
  double level = 220.0;
  for (int i = 0; i < 600; ++i) {
    bool drawn = Has(b.archive[static_cast<std::size_t>(i)], 7);
    sevens += drawn;
    ++x;
    level = level + (drawn ? -6.8 : 1.0);
  }
  c.Expect(sevens == 87 && x == 607 && static_cast<int>(level) == 141,
           "7 in " + std::to_string(sevens) + " of draws 0..599, walk ends at (" +
               std::to_string(x) + ", " + std::to_string(static_cast<int>(level)) + ")");
}

// Searches, checks, writes; 0 on success, 1 when no history fits, 2 on usage or write errors.
int Run(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  Rng rng(0x4C4B3931ull);
  Occurrences one, six;
  if (!PlaceNumberOne(one, rng)) {
    std::fprintf(stderr, "no placement of number 1 found\n");
    return 1;
  }
  if (!PlaceNumberSix(six, one.has, rng)) {
    std::fprintf(stderr, "no placement of number 6 found\n");
    return 1;
  }
  History history;
  if (!FillDraws(history, one.has, six.has, rng)) {
    std::fprintf(stderr, "no history found for every count\n");
    return 1;
  }
  std::vector<std::uint8_t> bytes = Serialize(history);
  Block block = Read(bytes);
  Checker checker;
  CheckLayout(bytes, block, checker);
  CheckFrequency(block, checker);
  CheckRegression(block, checker);
  CheckConjunction(block, checker);
  CheckOverdue(block, checker);
  CheckSkips(block, checker);
  CheckWholeHistory(block, checker);
  if (checker.Failed()) {
    std::fprintf(stderr, "some figures do not hold; nothing written\n");
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace lk

int main(int argc, char** argv) { return lk::Run(argc, argv); }
