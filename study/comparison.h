#pragma once

#include <array>
#include <optional>
#include <span>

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
struct FigureComparison {
  std::optional<double> meanA, meanB, difference, low, high, t, p;
  bool significant = false;  // p below 1 - confidence
};
FigureComparison CompareFigure(const ComparisonTotals& totals, int figure, double confidence);
