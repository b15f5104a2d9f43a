#include "study/student_t.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace {

constexpr double kDegrees[] = {1, 2, 3, 5, 10, 30, 199, 999, 9999, 99999, 999999};

// Boost's, in long double, is the reference: the page cannot use it (its long double differs),
// but it tells whether ours is right.
boost::math::students_t_distribution<long double> Reference(double n) { return {n}; }

TEST(StudentT, TheTwoSidedTailAgreesWithBoostToTwelveDigitsDownToTheSmallestDoubles) {
  for (double n : kDegrees) {
    for (int i = -60; i <= 120; ++i) {  // t from 0.001 to 10^6
      const double t = std::pow(10.0, i / 20.0);
      const long double reference = 2 * boost::math::cdf(boost::math::complement(Reference(n), t));
      if (reference < 1e-300L) continue;  // below what a double holds with its digits
      const double got = StudentTTwoSidedTail(t, n);
      // Far out, the exponent's own rounding, a few ulps of |ln p|, bounds what doubles can do.
      const double allowed = 2e-14 + 5e-16 * std::fabs(std::log(static_cast<double>(reference)));
      EXPECT_LE(std::fabs((got - reference) / reference), allowed) << "t " << t << ", " << n << " degrees";
      EXPECT_EQ(StudentTTwoSidedTail(-t, n), got);
    }
  }
}

TEST(StudentT, TheCentralQuantileAgreesWithBoostToThirteenDigits) {
  for (double n : kDegrees) {
    for (double central : {0.02, 0.5, 0.8, 0.9, 0.95, 0.99, 0.999, 0.99999, 0.9999999}) {
      const long double reference =
          boost::math::quantile(Reference(n), (1 + static_cast<long double>(central)) / 2);
      const double got = StudentTCentralQuantile(central, n);
      EXPECT_LE(std::fabs((got - reference) / reference), 1e-13) << central << ", " << n << " degrees";
    }
  }
}

TEST(StudentT, EdgesOfTheDistribution) {
  EXPECT_EQ(StudentTTwoSidedTail(0, 7), 1);
  EXPECT_EQ(StudentTTwoSidedTail(HUGE_VAL, 7), 0);
  EXPECT_EQ(StudentTDistribution(0, 7), 0.5);
  EXPECT_NEAR(StudentTDistribution(-1, 1), 0.25, 1e-15);  // Cauchy: 1/2 + atan(t) / pi
  EXPECT_NEAR(StudentTDistribution(1, 1), 0.75, 1e-15);
  // One degree of freedom is Cauchy's: a tail of 2 / (pi t) far out, where t * t is no double.
  EXPECT_NEAR(StudentTTwoSidedTail(1e200, 1) / (2 / (M_PI * 1e200)), 1, 3e-13);  // ln p = -461
  EXPECT_EQ(StudentTTwoSidedTail(1e8, 999), 0);                                  // 10^-7000: no double
  EXPECT_NEAR(StudentTTwoSidedTail(1e-200, 1), 1, 1e-16);
  // The widest interval a double allows is finite at one degree, and none is past it.
  EXPECT_TRUE(std::isfinite(StudentTCentralQuantile(1 - 0x1p-53, 1)));
}

}  // namespace
