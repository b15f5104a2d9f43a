/*
 * Draws a first seed that leaves room for all the runs.
 */
#include "study/random_seed.h"

#include <cassert>
#include <limits>
#include <random>

std::uint32_t RandomFirstSeed(std::uint64_t runs) {
  constexpr std::uint64_t kSeeds = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
  assert(runs >= 1 && runs <= kSeeds && "a batch has 1 to 2^32 runs");
  std::random_device source;
  // Both ends are inclusive: 2^32 runs leave only seed 0, one run leaves every 32-bit seed.
  std::uniform_int_distribution<std::uint64_t> first(0, kSeeds - runs);
  return static_cast<std::uint32_t>(first(source));
}
