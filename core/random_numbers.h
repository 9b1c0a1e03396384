// Drawing a set of five distinct random numbers 1..39 for a ticket.
#ifndef LK_CORE_RANDOM_NUMBERS_H_
#define LK_CORE_RANDOM_NUMBERS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "core/game.h"

namespace lk {

// A ticket: one number per position 0..4.
using Ticket = std::array<int, kNumbersPerDraw>;

// Fills positions 0..4 in turn with a uniform 1..39 from `generator`, drawing again on a
// repeat (never shifting). The set stays in the order drawn.
template <typename Generator>
void DrawRandomSetWith(Ticket& numbers, Generator& generator) {
  std::uniform_int_distribution<int> pick(0, kNumberCount - 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    bool repeated = true;
    while (repeated) {
      numbers[i] = pick(generator) + 1;
      repeated = false;
      for (std::size_t k = 0; k < i; ++k) repeated = repeated || numbers[k] == numbers[i];
    }
  }
}

// Fills positions 0..4 in turn with a uniform 1..39, drawing again on a repeat (never
// shifting), from a generator seeded with `seed`. The set stays in the order drawn.
void DrawRandomSet(Ticket& numbers, std::uint64_t seed);
// Sorts the set ascending in place by exchanges; a window shows a ticket this way.
void SortRandomNumbers(Ticket& numbers);
// A seed from the current time of day.
std::uint64_t TimeOfDaySeed();

}  // namespace lk

#endif  // LK_CORE_RANDOM_NUMBERS_H_
