#pragma once

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "study/batch.h"

// Two scenarios played on the same seeds (common random numbers), compared figure by figure
// with paired differences B - A, fed run by run in seed order.
struct ComparisonTotals {
  std::array<RunningSummary, kFigureCount> a, b, difference;
  std::int64_t runs = 0;

  // Rows as PlayScenarios hands them over for the two scenarios: A, B, A, B, ...
  void Add(std::span<const FigureRow> pairedRows);
};

// What the runs say of one figure: the means of A and B (over the runs that have the figure),
// the mean paired difference with its confidence interval (over the runs where both have it),
// and the paired t statistic with its two-sided p-value, none when the differences have no
// spread (identical scenarios give exactly zero). A difference that is the same nonzero amount
// in every run has no test either, but is a difference for certain: significant.
// `pHolm` is p adjusted for the other pairs compared (Holm): p itself where there are none.
struct FigureComparison {
  std::optional<double> meanA, meanB, difference, low, high, t, p, pHolm;
  bool significant = false;  // pHolm below 1 - confidence
};
FigureComparison CompareFigure(const ComparisonTotals& totals, int figure, double confidence);

// Holm's step-down adjustment of the p-values of several tests, which keeps the chance of
// finding any difference where there is none at most the level, however many are tested: the
// i-th smallest of m is multiplied by m - i + 1, at most 1 and no less than the one before.
// A comparison without a test (none: no spread) is none of the m and stays none.
std::vector<std::optional<double>> HolmAdjusted(const std::vector<std::optional<double>>& p);

// Scenarios 0 (A), 1 (B1), 2 (B2), ... on the same seeds, compared pair by pair: A with each B,
// then each B with every later one, differences second - first.
struct ScenarioComparison {
  explicit ScenarioComparison(int scenarios);
  std::vector<std::pair<int, int>> pairs;
  std::vector<ComparisonTotals> totals;  // by pair
  int scenarios;

  // Rows as PlayScenarios hands them over: each run's in the scenarios' order.
  void Add(std::span<const FigureRow> rows);
};
// Every pair's comparison of `figure`, its p-values Holm-adjusted over the pairs.
std::vector<FigureComparison> CompareFigureAcross(const ScenarioComparison& compared, int figure,
                                                  double confidence);
