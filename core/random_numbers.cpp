#include "core/random_numbers.h"

#include <chrono>
#include <cstddef>
#include <random>
#include <utility>

namespace lk {

void SortRandomNumbers(Ticket& numbers) {
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      if (numbers[i] > numbers[j]) std::swap(numbers[i], numbers[j]);
}

void DrawRandomSet(Ticket& numbers, std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  DrawRandomSetWith(numbers, generator);
}

std::uint64_t TimeOfDaySeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace lk
