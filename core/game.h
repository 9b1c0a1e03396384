// The 'Vorrel 5' game in numbers: five distinct numbers of 1..39 a draw, the ring of the last
// 208 draws the store keeps, and how many draws the store can hold.
#ifndef LK_CORE_GAME_H_
#define LK_CORE_GAME_H_

#include <array>
#include <string>

namespace lk {

// The numbers of the game run 1..kNumberCount.
inline constexpr int kNumberCount = 39;
// How many distinct numbers one draw holds.
inline constexpr int kNumbersPerDraw = 5;
// The ring of the most recent draws: slots 1..kRingSlots.
inline constexpr int kRingSlots = 208;
// The stored block counts the ring's passes in one byte.
inline constexpr int kMaxRingPasses = 255;
// The most draws the one-byte ring pass count can describe.
inline constexpr int kMaxTotalDraws = kMaxRingPasses * kRingSlots + kRingSlots;

// A value per number 1..kNumberCount, indexed by the number itself; [0] unused.
template <typename T>
using PerNumber = std::array<T, kNumberCount + 1>;

// True for a number of the game, 1..kNumberCount.
constexpr bool IsGameNumber(int n) { return n >= 1 && n <= kNumberCount; }

// "1..39", as messages name the range of the numbers.
inline std::string NumberRangeText() { return "1.." + std::to_string(kNumberCount); }

}  // namespace lk

#endif  // LK_CORE_GAME_H_
