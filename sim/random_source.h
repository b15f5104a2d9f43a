#pragma once

#include <cstdint>
#include <limits>

#include "platform/clock.h"

// The random source of the streams: a 32-bit linear congruential generator whose draws are
// whole percentages. Its sequence is part of what a run is: the same seed always gives the
// same four streams.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed) : seed_(seed) {}

  // Advances the seed and returns a whole number 0..99, uniform.
  int RandomPercent() {
    seed_ = seed_ * kMultiplier + 1;  // unsigned arithmetic wraps modulo 2^32
    return static_cast<int>((std::uint64_t{seed_} * 100) >> 32);
  }

  std::uint32_t Seed() const { return seed_; }

  // Moves on by `draws` draws at once. One draw maps the seed by x -> a x + 1 modulo 2^32, an
  // affine map, and so is any number of them: it is found by squaring, in 64 steps at most.
  void Skip(std::uint64_t draws) {
    std::uint32_t scale = 1, shift = 0;                    // the map for the draws taken so far
    std::uint32_t stepScale = kMultiplier, stepShift = 1;  // the map for 2^i draws
    for (; draws > 0; draws >>= 1) {
      if (draws & 1) {
        scale *= stepScale;
        shift = shift * stepScale + stepShift;
      }
      stepShift = stepShift * stepScale + stepShift;
      stepScale *= stepScale;
    }
    seed_ = seed_ * scale + shift;
  }

 private:
  static constexpr std::uint32_t kMultiplier = 134'775'813;
  std::uint32_t seed_;
};

// The greatest seed: the random source keeps 32 bits.
inline constexpr std::uint32_t kLastSeed = std::numeric_limits<std::uint32_t>::max();

// The seed a START uses: milliseconds elapsed since midnight UTC.
inline std::uint32_t SeedFromClock(const Clock& clock) {
  return static_cast<std::uint32_t>(clock.UtcMsOfDay());
}
