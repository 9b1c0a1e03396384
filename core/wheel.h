// Wheels: sets of five-number tickets drawn from a player's chosen numbers that keep a promise
// "T if P" (whenever P of the drawn five are among the chosen numbers, some ticket matches at
// least T of them); the search that makes one, the exhaustive proof, the best known sizes, and
// the exact odds over every possible draw.
#ifndef LK_CORE_WHEEL_H_
#define LK_CORE_WHEEL_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

// The fewest and the most numbers a wheel is made over.
inline constexpr int kWheelMinNumbers = 6;
inline constexpr int kWheelMaxNumbers = 39;
// The most tickets a wheel file may hold when it is read back.
inline constexpr int kWheelMaxFileTickets = 100000;
// How many of a wheel's holes are listed; the rest are only counted.
inline constexpr int kWheelListedHoles = 20;

// "T if P": every P of the chosen numbers meet some ticket in at least T numbers.
struct Promise {
  int match = 0;  // T
  int of = 0;     // P
  bool operator==(const Promise&) const = default;
};

// "3if4"; the form the command line and the CSV summary use.
std::string PromiseText(Promise promise);
// "3 if 4", for messages and windows.
std::string PromiseWords(Promise promise);

// Reads "3if4" (spaces and case are free: "3 if 4", "3IF4"). Returns nullopt and a message
// naming the fault in `error` when the text is no promise or one no five-number ticket keeps.
std::optional<Promise> ParsePromise(std::string_view text, std::string* error);

// Reads the chosen numbers: a list such as "1,5,9,12" or ranges "1-12", or both ("1-6,9,12");
// spaces and commas separate. Returns them ascending, or nullopt and the fault in `error` (a
// number outside 1..39, one given twice, a backward range, fewer than six numbers).
std::optional<std::vector<int>> ParseWheelNumbers(std::string_view text, std::string* error);

// The fault of a request to wheel `numbers` (ascending or not) on `promise`, or empty when
// a wheel can be made: 6..39 distinct numbers of 1..39 and 2 <= T <= P <= 5.
std::string WheelRequestFault(const std::vector<int>& numbers, Promise promise);

// One ticket: five distinct numbers of 1..39, ascending.
using WheelTicket = std::array<int, 5>;

// "3 9 17 28 33": a ticket as a tickets file holds it.
std::string TicketText(const WheelTicket& ticket);
// The tickets one a line, in order, each line ending in a line feed.
std::string TicketsText(const std::vector<WheelTicket>& tickets);

// Reads a player's wheel: one ticket a line, its five numbers separated by spaces, commas,
// tabs or dashes ("3 9 17 28 33", "3,9,17,28,33", "03-09-17-28-33"); blank lines and lines
// that start with '#' are passed over. Every number must be one of `numbers` when it is not
// empty. Returns nullopt, what is wrong in `error` and its line (1-based) in `error_line`
// on the first fault.
std::optional<std::vector<WheelTicket>> ParseWheelTickets(std::string_view text,
                                                          const std::vector<int>& numbers,
                                                          std::string* error, int* error_line);

// What the exhaustive proof found.
struct WheelProof {
  std::uint64_t subsets = 0;  // how many P-subsets of the numbers were checked: C(V, P)
  std::uint64_t holes = 0;    // how many no ticket meets in T or more
  // The first holes in ascending (lexicographic) order, at most kWheelListedHoles of them.
  std::vector<std::vector<int>> first_holes;
  bool Keeps() const { return holes == 0; }
};

// Checks every P-subset of `numbers` (a valid request with `promise`) against `tickets`.
WheelProof ProveWheel(const std::vector<int>& numbers, Promise promise,
                      const std::vector<WheelTicket>& tickets);

// "Proved: every one of the 15,504 sets of 4 of the 20 numbers meets a ticket in 4 or more."
// or "Fails: 3 of the 15,504 sets ... meet no ticket in 4 or more." and the listed holes.
std::string ProofText(const std::vector<int>& numbers, Promise promise, const WheelProof& proof);

// Over all 575,757 draws of five of 39: in how many the wheel's best ticket matches exactly
// k = 0..5 of the drawn numbers.
struct WheelOdds {
  std::array<std::uint64_t, 6> best_match_draws{};
  // The chance that the best ticket matches exactly `k` (0..5) of one draw.
  double Chance(int k) const;
};

// The exact counts for `tickets` (an empty wheel matches 0 in every draw).
WheelOdds ComputeWheelOdds(const std::vector<WheelTicket>& tickets);

// The player's money: a ticket's price and the prize of each tier (5, 4, 3, 2 matched), each
// absent when not given.
struct WheelPrizes {
  std::optional<double> price;
  std::array<std::optional<double>, 6> prize{};  // prize[k] for k = 2..5
};

// What a wheel costs and gives back.
struct WheelMoney {
  std::optional<double> cost;  // tickets x price
  // Expected prizes per unit spent: every ticket wins its own tier's prize, so it is the same
  // for a wheel as for any one ticket. Absent without a price (or a price of 0).
  std::optional<double> return_per_unit;
};
WheelMoney ComputeWheelMoney(std::size_t tickets, const WheelPrizes& prizes);

// The best known sizes carried, with their source.
inline constexpr const char* kBestKnownSource =
    "the public covering-design repositories (the La Jolla Covering Repository, the Covering "
    "Repository that carries it on, and the lotto-design tables built on them)";
// The best known number of tickets of a wheel keeping `promise` over `v` numbers, when the
// table carries one; every T if P over all C(v, 5) tickets at 5 if 5.
std::optional<int> BestKnownWheelSize(int v, Promise promise);
// "Best known 229 tickets, this wheel 230." or "No best known size carried for 4 if 5 over
// 23 numbers; this wheel 412.", and a line saying so when the wheel is at the lower bound.
std::string BestKnownText(int v, Promise promise, std::size_t tickets);

// A number no wheel keeping `promise` over `v` numbers can go below: the Schönheim bound for
// T if T, for every promise the count of P-subsets over what one ticket can meet, and over few
// numbers the least size found by trying every smaller wheel, where that is more.
int WheelLowerBound(int v, Promise promise);

// How a search runs.
struct WheelSearchOptions {
  double seconds = 10;     // the time limit
  std::uint64_t seed = 1;  // each thread's own seed is derived from it
  int threads = 0;         // 0: every core
  // Stop as soon as a wheel of this many tickets or fewer is found; 0: the best known size
  // when one is carried, else the lower bound.
  int target = 0;
  // When not 0, each thread stops after this many rounds of local search, whatever the time:
  // the result then depends only on the seed and the thread count.
  std::uint64_t max_rounds = 0;
};

// How far a search has come, reported after each round.
struct WheelProgress {
  int best_size = 0;  // the smallest wheel found so far
  double seconds = 0;
};

struct WheelSearchResult {
  std::vector<WheelTicket> tickets;  // each ascending; the list ascending
  bool cancelled = false;            // stopped by `cancel`: `tickets` is then the best so far
  bool reached_target = false;
  double seconds = 0;
};

// Searches for a small wheel keeping `promise` over `numbers` (a valid request): a greedy
// start, then on every thread a local search (a weighted one with a short tabu, simulated
// annealing, or with four threads or more on half of them annealing over the orbits of a small
// group of permutations of the numbers), dropping a ticket each time the promise is kept; after
// each round a thread that has fallen behind carries on from the smallest wheel yet. The wheel
// returned always keeps the promise. With the same seed, thread count and numbers, a search that
// ends at its target or at `max_rounds` gives the same wheel. `cancel` (may be null) stops it at
// the next round; `progress` (may be empty) is called from a worker thread.
WheelSearchResult SearchWheel(const std::vector<int>& numbers, Promise promise,
                              const WheelSearchOptions& options,
                              const std::atomic<bool>* cancel = nullptr,
                              const std::function<void(const WheelProgress&)>& progress = {});

// The summary line under kWheelCsvHeader: v,promise,tickets,best_known,verified,p5,p4,p3,p2.
inline constexpr const char* kWheelCsvHeader = "v,promise,tickets,best_known,verified,p5,p4,p3,p2";
std::string WheelCsvLine(int v, Promise promise, std::size_t tickets, bool verified,
                         const WheelOdds& odds);

// The lines of the odds: the chance of the best ticket's tier, unconditional, and in plain
// words that a wheel spreads the same odds over more tickets; with money when given.
std::string WheelOddsText(std::size_t tickets, const WheelOdds& odds, const WheelPrizes& prizes);

}  // namespace lk

#endif  // LK_CORE_WHEEL_H_
