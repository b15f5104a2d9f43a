#include "study/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Within `ulps` units in the last place of the long double reference.
void ExpectClose(double got, long double reference, double ulps, const char* what, double at) {
  const long double scale = std::fabs(reference) * std::numeric_limits<double>::epsilon();
  EXPECT_LE(std::fabs(got - reference), ulps * scale) << what << " at " << at;
}

TEST(PortableMath, WithinAFewUlpsOfTheLongDoubleFunctionsOverTheirRange) {
  for (int i = 1; i < 40000; ++i) {
    const double x = std::ldexp(1.0 + i / 40000.0, (i % 2000) - 1000);  // 2^-1000 to 2^1000
    if (x != 1) ExpectClose(PortableLog(x), logl(x), 4, "ln", x);
    const double y = std::ldexp(1.0 + i / 40000.0, -(i % 60)) * (i % 2 ? 1 : -0.49);  // tiny to 2
    ExpectClose(PortableLog1p(y), log1pl(y), 4, "ln(1 + y)", y);
    const double e = (i - 20000) / 28.5;  // -701 to 701
    ExpectClose(PortableExp(e), expl(e), 2, "exp", e);
  }
}

TEST(PortableMath, EdgesOfTheRange) {
  EXPECT_EQ(PortableLog(1), 0);
  EXPECT_EQ(PortableLog1p(0), 0);
  EXPECT_EQ(PortableLog1p(1e-300), 1e-300);  // ln(1 + y) = y to the last bit for tiny y
  EXPECT_EQ(PortableExp(0), 1);
  EXPECT_EQ(PortableExp(-800), 0);
  EXPECT_EQ(PortableExp(800), HUGE_VAL);
  EXPECT_GT(PortableExp(-740), 0);  // a subnormal result, not 0
  // A subnormal result is the reference rounded to its few bits.
  EXPECT_LE(std::fabs(PortableExp(-740) - expl(-740)), 0.5L * std::numeric_limits<double>::denorm_min());
  ExpectClose(PortableLog(std::numeric_limits<double>::denorm_min()), -744.44007192138126231L, 2, "ln", 0);
  ExpectClose(PortableLog(std::numeric_limits<double>::max()), 709.78271289338399673L, 2, "ln", 0);
}

}  // namespace
