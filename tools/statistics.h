#pragma once

#include <optional>
#include <span>

// What a batch says about one figure over its runs.
struct Summary {
  int count = 0;
  double mean = 0;
  std::optional<double> standardDeviation;  // the sample's (n - 1); none for a single run
  double min = 0, max = 0;
  // The 95% confidence interval of the mean, from Student's t with n - 1 degrees of freedom;
  // none for a single run.
  std::optional<double> confidenceLow, confidenceHigh;
};

Summary Summarize(std::span<const double> values);  // at least one value

// The 97.5% point of Student's t distribution: the half-width factor of a two-sided 95%
// interval. 12.706 for 1 degree of freedom, falling towards 1.960.
double StudentT975(int degreesOfFreedom);
