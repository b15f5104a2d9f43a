/*
 * Summarises a series of values with a 95% confidence interval of the mean. Summarize takes its
 * interval factor from StudentT975, which searches for the point where StudentTCdf reaches 0.975;
 * that in turn rests on the incomplete beta function.
 */
#include "tools/statistics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace {

// The regularised incomplete beta function I_x(a, b), by its continued fraction (modified
// Lentz), used on the side where the fraction converges quickly.
double IncompleteBetaFraction(double a, double b, double x) {
  // kTiny stands in for a denominator that comes too close to zero, which would otherwise break
  // the division.
  constexpr double kTiny = 1e-300, kEpsilon = 1e-15;
  double c = 1.0, d = 1.0 - (a + b) * x / (a + 1.0);
  d = 1.0 / (std::abs(d) < kTiny ? kTiny : d);
  double h = d;
  for (int m = 1; m <= 300; ++m) {
    // Each m adds two terms of the fraction, an even and an odd one; convergence is tested only
    // after the second.
    for (int half = 0; half < 2; ++half) {
      const double numerator = half == 0 ? m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
                                         : -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
      d = 1.0 + numerator * d;
      d = 1.0 / (std::abs(d) < kTiny ? kTiny : d);
      c = 1.0 + numerator / c;
      if (std::abs(c) < kTiny) c = kTiny;
      h *= d * c;
      if (half == 1 && std::abs(d * c - 1.0) < kEpsilon) return h;
    }
  }
  return h;
}

double RegularisedIncompleteBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(1 - x));
  // The fraction converges fast below this point; above it the symmetry I_x(a, b) = 1 - I_(1-x)(b,
  // a) is used.
  if (x < (a + 1) / (a + b + 2)) return front * IncompleteBetaFraction(a, b, x) / a;
  return 1 - front * IncompleteBetaFraction(b, a, 1 - x) / b;
}

// P(T <= t) for Student's t with v degrees of freedom, t >= 0.
double StudentTCdf(double t, double v) {
  // t = 0 makes x = 1 and gives 0.5; growing t moves x towards 0 and the result towards 1.
  return 1 - 0.5 * RegularisedIncompleteBeta(v / 2, 0.5, v / (v + t * t));
}

}  // namespace

double StudentT975(int degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && "a t interval needs at least two values");
  const double v = degreesOfFreedom;
  double low = 1.9, high = 13.0;  // brackets the 97.5% point for every v >= 1
  // Bisection: 100 halvings shrink the bracket of 11.1 beyond what a double can resolve.
  for (int i = 0; i < 100; ++i) {
    const double middle = (low + high) / 2;
    (StudentTCdf(middle, v) < 0.975 ? low : high) = middle;
  }
  return (low + high) / 2;
}

Summary Summarize(std::span<const double> values) {
  assert(!values.empty() && "a summary needs at least one value");
  Summary s;
  s.count = static_cast<int>(values.size());
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / s.count;
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  s.min = *lowest;
  s.max = *highest;
  // A single value has no spread, and n - 1 would be 0 below, so the optional fields stay empty.
  if (s.count < 2) return s;
  double squares = 0;
  for (double v : values) squares += (v - s.mean) * (v - s.mean);
  const double sd = std::sqrt(squares / (s.count - 1));
  // For the values 1 and 3 the mean is 2 and sd is 1.414, so the half width is 12.706 * 1.414 /
  // 1.414 = 12.706 and the interval runs from -10.706 to 14.706.
  const double halfWidth = StudentT975(s.count - 1) * sd / std::sqrt(static_cast<double>(s.count));
  s.standardDeviation = sd;
  s.confidenceLow = s.mean - halfWidth;
  s.confidenceHigh = s.mean + halfWidth;
  return s;
}
