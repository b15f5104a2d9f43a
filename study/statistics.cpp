#include "study/statistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "study/student_t.h"

std::optional<double> RunningSummary::StandardDeviation() const {
  if (count_ < 2) return std::nullopt;
  return std::sqrt(squares_ / static_cast<double>(count_ - 1));
}

Summary Summarize(const RunningSummary& values, double confidence) {
  Summary s;
  s.count = values.Count();
  if (s.count == 0) return s;
  s.mean = values.Mean();
  s.min = values.Min();
  s.max = values.Max();
  s.standardDeviation = values.StandardDeviation();
  if (!s.standardDeviation) return s;
  const double n = static_cast<double>(s.count);
  s.halfWidth = TwoSidedT(confidence, n - 1) * *s.standardDeviation / std::sqrt(n);
  s.confidenceLow = *s.mean - *s.halfWidth;
  s.confidenceHigh = *s.mean + *s.halfWidth;
  return s;
}

namespace {

// 10^n for 0 <= n <= 22, exact: every product on the way is a whole number below 2^53 * 2^22.
double ExactPowerOfTen(int n) {
  double power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

// `x` rounded to `digits` significant digits, halves to even, with operations IEEE rounds
// the same on every machine.
double ToSignificantDigits(double x, int digits) {
  if (!std::isfinite(x) || x == 0) return x;
  const double least = ExactPowerOfTen(digits - 1), beyond = ExactPowerOfTen(digits);
  int shift = 0;  // |x| * 10^shift has `digits` digits before the point
  const auto scaled = [&](int by) {
    return by >= 0 ? std::fabs(x) * ExactPowerOfTen(by) : std::fabs(x) / ExactPowerOfTen(-by);
  };
  while (shift < 22 && scaled(shift) < least) ++shift;
  while (shift > -22 && scaled(shift) >= beyond) --shift;
  return shift >= 0 ? std::nearbyint(x * ExactPowerOfTen(shift)) / ExactPowerOfTen(shift)
                    : std::nearbyint(x / ExactPowerOfTen(-shift)) * ExactPowerOfTen(-shift);
}

// The digits of an interval's t factor that are kept: far finer than an interval needs, and
// well inside the precision of the computation, so that a better approximation one day does
// not move a published figure.
constexpr int kKeptDigits = 10;

// The same for a test's p-value, which can be as small as a double gets: its significand
// rounded to 40 bits (about 12 digits), halves to even. frexp, ldexp and nearbyint are exact.
constexpr int kKeptBits = 40;
double ToSignificantBits(double x, int bits) {
  if (!std::isfinite(x) || x == 0) return x;
  int exponent = 0;
  const double significand = std::frexp(x, &exponent);
  return std::ldexp(std::nearbyint(std::ldexp(significand, bits)), exponent - bits);
}

}  // namespace

double TwoSidedP(double t, double degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && "a t distribution");
  return ToSignificantBits(StudentTTwoSidedTail(t, degreesOfFreedom), kKeptBits);
}

double TwoSidedT(double confidence, double degreesOfFreedom) {
  // The last factor again: a design summarizes every figure of hundreds of points, all with the
  // same runs, and a quantile costs up to a millisecond.
  thread_local double lastConfidence = -1, lastDegrees = -1, lastT = 0;
  if (confidence == lastConfidence && degreesOfFreedom == lastDegrees) return lastT;
  lastT = ToSignificantDigits(StudentTCentralQuantile(confidence, degreesOfFreedom), kKeptDigits);
  lastConfidence = confidence;
  lastDegrees = degreesOfFreedom;
  return lastT;
}

std::string ConfidenceProblem(double confidence) {
  const double p = (1 + confidence) / 2;
  if (p > 0.5 && p < 1 && std::isfinite(StudentTCentralQuantile(confidence, 1))) return "";
  return fmt::format("{} is too close to {} for a confidence interval", confidence, confidence < 0.5 ? 0 : 1);
}
