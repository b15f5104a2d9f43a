#include "study/student_t.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "study/portable_math.h"

namespace {

constexpr double kHalfLogPi = 0.57236494292470008707;  // ln Gamma(1/2) = ln(pi) / 2

// The sum of Stirling's series beyond its leading terms, ln Gamma(z) - ((z - 1/2) ln z - z +
// ln(2 pi) / 2), for z >= 10, where its eighth term is below 1e-17.
double StirlingRemainder(double z) {
  constexpr double kCoefficients[] = {1.0 / 12,   -1.0 / 360,      1.0 / 1260, -1.0 / 1680,
                                      1.0 / 1188, -691.0 / 360360, 1.0 / 156,  -3617.0 / 122400};
  const double z2 = z * z;
  double sum = 0;
  for (int k = 7; k >= 0; --k) sum = sum / z2 + kCoefficients[k];
  return sum / z;
}

// ln Gamma(a + 1/2) - ln Gamma(a), without the cancellation of two large ln Gammas: Stirling's
// series at a >= 10 (its leading terms reduce to a ln(1 + 1/(2a)) + ln(a) / 2 - 1/2), and
// below that, the recurrence Gamma(z + 1) = z Gamma(z) up to 10.
double LogGammaHalfStep(double a) {
  double ratio = 1;  // the product of a / (a + 1/2) over the steps up to 10
  for (; a < 10; a += 1) ratio *= a / (a + 0.5);
  const double atTen = a * PortableLog1p(0.5 / a) + PortableLog(a) / 2 - 0.5 + StirlingRemainder(a + 0.5) -
                       StirlingRemainder(a);
  return atTen + (ratio == 1 ? 0 : PortableLog(ratio));
}

// The continued fraction of the incomplete beta function, as I_x(a, b) = x^a (1 - x)^b /
// (B(a, b) F): F = b0 + a1 / (b1 + a2 / (b2 + ...)), evaluated by the modified Lentz method. Its
// terms take 1 - x as it is known, so that none is a small difference of large ones; it
// converges quickly for x below about (a + 1) / (a + b + 2).
double BetaContinuedFraction(double a, double b, double x, double oneLessX) {
  constexpr double kTiny = 1e-300, kConverged = 2.3e-16;  // a step within an ulp of 1
  const auto awayFromZero = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
  const auto term = [&](int m) {  // a_m and b_m for m >= 1
    const double denominator = a + 2 * m - 1;
    const double numerator =
        (a + m - 1) * (a + b + m - 1) * m * (b - m) * x * x / (denominator * denominator);
    const double next = m + m * (b - m) * x / denominator +
                        (a + m) * (a * oneLessX - b * x + 1 + m * (2 - x)) / (a + 2 * m + 1);
    return std::pair{numerator, next};
  };
  double f = awayFromZero(a * (a * oneLessX - b * x + 1) / (a + 1)), c = f, d = 0;  // b0
  for (int m = 1; m < 1000000; ++m) {
    const auto [numerator, next] = term(m);
    d = 1 / awayFromZero(next + numerator * d);
    c = awayFromZero(next + numerator / c);
    const double step = c * d;
    f *= step;
    if (std::fabs(step - 1) < kConverged) break;
  }
  return f;
}

// P(|T| >= t) and P(|T| < t) for t > 0: I_x(n/2, 1/2) and I_(1-x)(1/2, n/2) with x = n/(n + t^2).
// Whichever the continued fraction reaches quickly is computed; the other is 1 less it.
std::pair<double, double> TailAndCentral(double t, double n) {
  const double a = n / 2, b = 0.5;
  const double y = t * t / n;  // 1 - x = y / (1 + y)
  // ln y from t and n where y itself leaves the normal doubles (t below 1e-150 or above 1e150)
  const bool normal = y >= 1e-300 && std::isfinite(y);
  const double logY = normal ? PortableLog(y) : 2 * PortableLog(t) - PortableLog(n);
  const double logX = std::isinf(y) ? -logY : -PortableLog1p(y), logOneLessX = logY + logX;
  const double logFront = a * logX + b * logOneLessX - (kHalfLogPi - LogGammaHalfStep(a));
  const double front = PortableExp(logFront);  // x^a (1 - x)^b / B(a, b)
  const double x = 1 / (1 + y), oneLessX = std::isinf(y) ? 1 : y / (1 + y);
  if (x < (a + 1) / (a + b + 2)) {
    const double tail = front / BetaContinuedFraction(a, b, x, oneLessX);
    return {tail, 1 - tail};
  }
  const double central = front / BetaContinuedFraction(b, a, oneLessX, x);
  return {1 - central, central};
}

}  // namespace

double StudentTTwoSidedTail(double t, double degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && !std::isnan(t) && "a t distribution");
  if (t == 0) return 1;
  if (std::isinf(t)) return 0;
  return TailAndCentral(std::fabs(t), degreesOfFreedom).first;
}

double StudentTDistribution(double t, double degreesOfFreedom) {
  const double tail = StudentTTwoSidedTail(t, degreesOfFreedom) / 2;
  return t < 0 ? tail : 1 - tail;
}

double StudentTCentralQuantile(double central, double degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && central > 0 && central < 1 && "a central probability");
  // Bisected on the side that keeps its precision: the tail for wide intervals, the central
  // part for narrow ones. Bisection lands on the same double wherever it runs.
  const bool byTail = central >= 0.5;
  const double aim = byTail ? 1 - central : central;  // exact for central >= 0.5
  const auto beyond = [&](double t) {                 // is the quantile below t?
    const auto [tail, inside] = TailAndCentral(t, degreesOfFreedom);
    return byTail ? tail < aim : inside > aim;
  };
  double low = 0, high = 1;
  while (!beyond(high)) {
    low = high;
    high *= 2;
    if (std::isinf(high)) return high;
  }
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) return high;
    (beyond(middle) ? high : low) = middle;
  }
}
