#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

// Statistics of many runs, gathered in one pass so that a million runs need no table in
// memory. Mean and variance are updated as Welford's method does it, which stays accurate
// where the textbook sum of squares cancels; the values are taken in seed order, so the
// result never depends on how the runs were spread over threads or files.

class RunningSummary {
 public:
  // Takes one value; a NaN (a figure the run does not have) is left out. Inline: a batch
  // folds 36 figures of every run, on one thread, in seed order.
  void Add(double value) {
    if (std::isnan(value)) return;
    ++count_;
    const double delta = value - mean_;
    mean_ += delta / static_cast<double>(count_);
    squares_ += delta * (value - mean_);
    min_ = count_ == 1 ? value : std::min(min_, value);
    max_ = count_ == 1 ? value : std::max(max_, value);
  }

  std::int64_t Count() const { return count_; }
  double Mean() const { return mean_; }
  double Min() const { return min_; }
  double Max() const { return max_; }
  // The sample's standard deviation (n - 1); none for fewer than two values.
  std::optional<double> StandardDeviation() const;

  // Everything it holds, to be carried to another process and taken up there unchanged.
  struct State {
    std::int64_t count;
    double mean, squares, min, max;
  };
  State Saved() const { return {count_, mean_, squares_, min_, max_}; }
  static RunningSummary Restored(const State& s) {
    RunningSummary r;
    r.count_ = s.count, r.mean_ = s.mean, r.squares_ = s.squares, r.min_ = s.min, r.max_ = s.max;
    return r;
  }

 private:
  std::int64_t count_ = 0;
  double mean_ = 0, squares_ = 0;  // squares_: the sum of squared deviations from the mean
  double min_ = 0, max_ = 0;
};

// What the values say about one figure.
struct Summary {
  std::int64_t count = 0;
  std::optional<double> mean, standardDeviation, min, max;
  // The confidence interval of the mean, from Student's t with n - 1 degrees of freedom, and
  // its half-width; none for fewer than two values.
  std::optional<double> halfWidth, confidenceLow, confidenceHigh;
};

// The summary at a confidence level such as 0.95.
Summary Summarize(const RunningSummary& values, double confidence = 0.95);

// The two-sided p-value of a t statistic: the chance of one at least as far from 0, from the
// upper tail itself, so that tiny values keep their precision.
double TwoSidedP(double t, double degreesOfFreedom);

// The half-width factor of a two-sided interval at `confidence`: the (1 + c) / 2 quantile, to
// 10 significant digits.
double TwoSidedT(double confidence, double degreesOfFreedom);

// Why intervals at `confidence` cannot be given, or "" when they can: a level so close to 1
// that (1 + c) / 2 is 1 in a double has no finite t quantile, whatever the runs. Checked at
// one degree of freedom, where the quantile is largest.
std::string ConfidenceProblem(double confidence);
