/*
 * Accumulates figures run by run for scenarios on shared seeds and tests their paired differences.
 * Rows go through Add into running summaries of A, B and B - A, and CompareFigure reads a t test
 * from the last. ScenarioComparison keeps one such set of totals per pair, which
 * CompareFigureAcross tests and then adjusts together.
 */
#include "study/comparison.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
  const Summary a = Summarize(totals.a[i], confidence), b = Summarize(totals.b[i], confidence);
  const Summary d = Summarize(totals.difference[i], confidence);
  c.meanA = a.mean;
  c.meanB = b.mean;
  c.difference = d.mean;
  c.low = d.confidenceLow;
  c.high = d.confidenceHigh;
  // Without spread the division below would be by zero. For example, mean 2, deviation 4 and 16
  // runs give t = 2 / (4 / 4) = 2 with 15 degrees of freedom.
  if (d.standardDeviation && *d.standardDeviation > 0) {
    const double n = static_cast<double>(d.count);
    c.t = *d.mean / (*d.standardDeviation / std::sqrt(n));
    c.p = TwoSidedP(*c.t, n - 1);
    c.pHolm = c.p;
    c.significant = *c.p < 1 - confidence;
  } else if (d.mean && *d.mean != 0 && d.count >= 2) {
    c.significant = true;  // B differs from A by the same amount in every run: no test needed
  }
  return c;
}

// Works on indices, so results land at their tests' original places: 0.01, 0.04, 0.03 are
// multiplied by 3, 1 and 2 to 0.03, 0.04, 0.06, and the 0.04 is then raised to 0.06, because a
// larger p may not end below a smaller one.
std::vector<std::optional<double>> HolmAdjusted(const std::vector<std::optional<double>>& p) {
  std::vector<std::size_t> tested;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i]) tested.push_back(i);
  }
  std::stable_sort(tested.begin(), tested.end(),
                   [&p](std::size_t x, std::size_t y) { return *p[x] < *p[y]; });
  std::vector<std::optional<double>> adjusted(p.size());
  double least = 0;  // the adjusted p-values rise with the p-values
  for (std::size_t rank = 0; rank < tested.size(); ++rank) {
    const double times = static_cast<double>(tested.size() - rank);
    least = std::max(least, std::min(1.0, times * *p[tested[rank]]));
    adjusted[tested[rank]] = least;
  }
  return adjusted;
}

ScenarioComparison::ScenarioComparison(int count) : scenarios(count) {
  for (int first = 0; first < count; ++first) {
    // Three scenarios give (0, 1), (0, 2), (1, 2); `totals` shares these indices.
    for (int second = first + 1; second < count; ++second) pairs.emplace_back(first, second);
  }
  totals.resize(pairs.size());
}

void ScenarioComparison::Add(std::span<const FigureRow> rows) {
  const auto n = static_cast<std::size_t>(scenarios);
  for (std::size_t run = 0; run + n <= rows.size(); run += n) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const FigureRow paired[] = {rows[run + static_cast<std::size_t>(pairs[i].first)],
                                  rows[run + static_cast<std::size_t>(pairs[i].second)]};
      totals[i].Add(paired);
    }
  }
}

std::vector<FigureComparison> CompareFigureAcross(const ScenarioComparison& compared, int figure,
                                                  double confidence) {
  std::vector<FigureComparison> comparisons;
  std::vector<std::optional<double>> p;
  for (const ComparisonTotals& totals : compared.totals) {
    comparisons.push_back(CompareFigure(totals, figure, confidence));
    p.push_back(comparisons.back().p);
  }
  const std::vector<std::optional<double>> adjusted = HolmAdjusted(p);
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    FigureComparison& c = comparisons[i];
    c.pHolm = adjusted[i];
    // Replaces the verdict CompareFigure reached from the unadjusted p. A pair without a test
    // keeps its verdict, so a constant nonzero difference stays significant.
    if (c.pHolm) c.significant = *c.pHolm < 1 - confidence;
  }
  return comparisons;
}
