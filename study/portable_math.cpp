#include "study/portable_math.h"

#include <cassert>
#include <cmath>

namespace {

// ln 2 in two parts: the high part has 32 significant bits, so k * kLn2High is exact for every
// exponent a double has.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;

// 2 atanh(s) = ln((1 + s) / (1 - s)) by its series, for |s| <= 0.18 (then s^2 <= 0.033 and 12
// terms leave less than 1e-18 of it).
double TwiceAtanh(double s) {
  const double s2 = s * s;
  double sum = 0;
  for (int k = 23; k >= 3; k -= 2) sum = (sum + 1.0 / k) * s2;
  return 2 * s * (1 + sum);
}

// x * 2^k in steps whose factors are normal doubles, so that each rounding is IEEE's own.
double TimesPowerOfTwo(double x, int k) {
  for (; k > 1000; k -= 1000) x *= std::ldexp(1.0, 1000);
  for (; k < -1000; k += 1000) x *= std::ldexp(1.0, -1000);
  return x * std::ldexp(1.0, k);
}

}  // namespace

double PortableLog(double x) {
  assert(x > 0 && std::isfinite(x) && "a logarithm of a positive finite number");
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [0.5, 1)
  if (m < 0.70710678118654752440) {     // keep m within [sqrt(1/2), sqrt(2)), s within 0.172
    m *= 2;
    --exponent;
  }
  const double logM = TwiceAtanh((m - 1) / (m + 1));
  return exponent * kLn2High + (logM + exponent * kLn2Low);
}

double PortableLog1p(double y) {
  assert(y > -1 && std::isfinite(y) && "ln(1 + y) for y > -1");
  if (y > -0.29 && y < 0.41) return TwiceAtanh(y / (2 + y));  // (1 + s) / (1 - s) = 1 + y, |s| < 0.172
  const double u = 1 + y;
  // u - 1 differs from y by what rounding 1 + y lost; ln(u) is corrected by that share of u.
  return PortableLog(u) - ((u - 1) - y) / u;
}

double PortableExp(double x) {
  assert(!std::isnan(x) && "an exponential of a number");
  if (x < -746) return 0;
  if (x > 710) return HUGE_VAL;
  const double k = std::nearbyint(x / (kLn2High + kLn2Low));
  const double r = (x - k * kLn2High) - k * kLn2Low;  // |r| <= 0.35
  double sum = 1;                                     // e^r by Taylor: 20 terms leave < 1e-19
  for (int n = 20; n >= 1; --n) sum = 1 + sum * r / n;
  return TimesPowerOfTwo(sum, static_cast<int>(k));
}
