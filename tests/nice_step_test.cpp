#include "study/nice_step.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(NiceStep, OneTwoOrFiveTimesAPowerOfTenForAboutTheTicksAsked) {
  const struct {
    double span;
    int ticks;
    double step;
  } cases[] = {{100, 4, 50}, {1, 4, 0.5}, {0.3, 6, 0.05},  {1000, 10, 100},
               {7, 7, 1},    {65, 4, 20}, {2e-7, 2, 1e-7}, {3e8, 3, 1e8}};
  for (const auto& c : cases) EXPECT_EQ(NiceStep(c.span, c.ticks), c.step) << c.span << " / " << c.ticks;
}

TEST(NiceStep, DecimalsShowAStepsLastPlace) {
  const struct {
    double step;
    int decimals;
  } cases[] = {{5, 0}, {1, 0}, {0.5, 1}, {0.2, 1}, {0.1, 1}, {0.05, 2}, {0.01, 2}, {0.001, 3}, {1e-5, 5}};
  for (const auto& c : cases) EXPECT_EQ(DecimalsFor(c.step), c.decimals) << c.step;
}

// The steps a plot takes, 1, 2 and 5 times every power of ten, as log10 would give them where it
// is exact, without its rounding.
TEST(NiceStep, AgreesWithLogarithmsOverTheDecades) {
  for (int k = -12; k <= 12; ++k) {
    for (double factor : {1.0, 2.0, 5.0}) {
      const double step = factor * std::pow(10.0, k);
      EXPECT_EQ(NiceStep(step * 4, 4), step) << step;
      EXPECT_EQ(DecimalsFor(step), k >= 0 ? 0 : static_cast<int>(std::ceil(-std::log10(step)))) << step;
    }
  }
}

}  // namespace
