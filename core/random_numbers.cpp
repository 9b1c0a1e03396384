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

std::uint64_t TimeOfDaySeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace lk
