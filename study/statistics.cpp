#include "study/statistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cassert>
#include <cmath>
#include <exception>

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

double StudentTQuantile(double p, double degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && p > 0 && p < 1 && "a quantile of a t distribution");
  return boost::math::quantile(boost::math::students_t(degreesOfFreedom), p);
}

double StudentTDistribution(double t, double degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && "a t distribution");
  return boost::math::cdf(boost::math::students_t(degreesOfFreedom), t);
}

double TwoSidedP(double t, double degreesOfFreedom) {
  assert(degreesOfFreedom >= 1 && "a t distribution");
  return 2 *
         boost::math::cdf(boost::math::complement(boost::math::students_t(degreesOfFreedom), std::abs(t)));
}

double TwoSidedT(double confidence, double degreesOfFreedom) {
  return StudentTQuantile((1 + confidence) / 2, degreesOfFreedom);
}

std::string ConfidenceProblem(double confidence) {
  const double p = (1 + confidence) / 2;
  if (p > 0.5 && p < 1) {
    try {
      if (std::isfinite(StudentTQuantile(p, 1))) return "";
    } catch (const std::exception&) {  // Boost says overflow where the quantile has none
    }
  }
  return fmt::format("{} is too close to {} for a confidence interval", confidence, confidence < 0.5 ? 0 : 1);
}
