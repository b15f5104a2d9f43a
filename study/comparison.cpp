/*
 * Collects paired runs into three running summaries per figure, for A, B and B - A, from which
 * CompareFigure derives the means, interval and t test.
 */
#include "study/comparison.h"

#include <cmath>

void ComparisonTotals::Add(std::span<const FigureRow> pairedRows) {
  for (std::size_t r = 0; r + 1 < pairedRows.size(); r += 2) {
    const FigureRow &rowA = pairedRows[r], &rowB = pairedRows[r + 1];
    for (std::size_t i = 0; i < rowA.size(); ++i) {
      a[i].Add(rowA[i]);
      b[i].Add(rowB[i]);
      difference[i].Add(rowB[i] - rowA[i]);  // NaN, and so left out, unless both have it
    }
    ++runs;
  }
}

FigureComparison CompareFigure(const ComparisonTotals& totals, int figure, double confidence) {
  const auto i = static_cast<std::size_t>(figure);
  FigureComparison c;
  // The means can cover different runs: with A 2 and 4, B 5 and NaN, they are 3 and 5, yet the
  // paired difference is 3.
  const Summary a = Summarize(totals.a[i], confidence), b = Summarize(totals.b[i], confidence);
  const Summary d = Summarize(totals.difference[i], confidence);
  c.meanA = a.mean;
  c.meanB = b.mean;
  c.difference = d.mean;
  c.low = d.confidenceLow;
  c.high = d.confidenceHigh;
  if (d.standardDeviation && *d.standardDeviation > 0) {
    const double n = static_cast<double>(d.count);
    // For example, mean 2, deviation 1 and 4 pairs give t = 2 / (1 / 2) = 4, with 3 degrees of
    // freedom.
    c.t = *d.mean / (*d.standardDeviation / std::sqrt(n));
    c.p = TwoSidedP(*c.t, n - 1);
    c.significant = *c.p < 1 - confidence;
  } else if (d.mean && *d.mean != 0 && d.count >= 2) {
    c.significant = true;  // B differs from A by the same amount in every run: no test needed
  }
  return c;
}
