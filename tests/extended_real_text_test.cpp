// The exact digits of extended reals, against the general algorithm's: the same text for every
// value, ties, carries and the edges of the fast way included.
#include "study/extended_real_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

std::string Fast(long double value) {
  std::string text;
  AppendExtendedReal(text, value);
  return text;
}

std::string General(long double value) { return fmt::format("{:.21g}", value); }

TEST(ExtendedRealText, EdgeCasesReadAsTheGeneralAlgorithmWritesThem) {
  const long double cases[] = {
      0.0L,
      -0.0L,
      1.0L,
      -1.0L,
      0.5L,
      2012.94888291677685777L,
      1e-4L,
      std::nextafter(1e-4L, 0.0L),
      std::nextafter(1e-4L, 1.0L),      // where %g turns to an exponent
      2012.0L + std::ldexp(1.0L, -18),  // 22 significant digits ending in 5: a tie, kept even ...
      2013.0L + std::ldexp(1.0L, -18),  // ... and one rounded up
      std::ldexp(1.0L, 63),
      std::ldexp(1.0L, 64),
      1e19L,
      1e21L,
      9.999999999999999999995e20L,
      std::nextafter(1.0L, 0.0L),
      std::nextafter(1.0L, 2.0L),
      0.1L,
      0.999999999999999999999L,
      std::numeric_limits<long double>::denorm_min(),
      std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::infinity(),
      -std::numeric_limits<long double>::infinity()};
  for (long double value : cases) EXPECT_EQ(Fast(value), General(value)) << General(value);
}

TEST(ExtendedRealText, RandomRealsOfEveryScaleReadTheSame) {
  std::mt19937_64 random(20011);
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int exponent = static_cast<int>(random() % 100) - 80;  // 2^-17 to 2^83: both ways
    long double value = std::ldexp(static_cast<long double>(significand), exponent - 63);
    if (random() % 2) value = -value;
    ASSERT_EQ(Fast(value), General(value)) << General(value);
  }
}

TEST(ExtendedRealText, PositionsLikeARunsReadTheSame) {
  // Whole and half steps from the guideway's positions, where ties and short texts are common.
  std::mt19937_64 random(2001);
  for (int i = 0; i < 200000; ++i) {
    const long double position = static_cast<long double>(random() % 4000) - 1000 +
                                 std::ldexp(static_cast<long double>(random() % 4096), -(int)(random() % 64));
    ASSERT_EQ(Fast(position), General(position)) << General(position);
  }
}

}  // namespace
