/*
 * Plays both scenarios on one plan and adds their rows to the totals as they arrive, so no rows
 * are kept here.
 */
#include "study/paired_comparison.h"

ComparisonTotals PlayComparison(const BatchPlan& plan, const MixSet& a, const MixSet& b,
                                const std::function<void(int runsDone)>& progress) {
  const MixSet scenarios[] = {a, b};
  ComparisonTotals totals;
  PlayScenarios(
      plan, scenarios, [&totals](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); },
      progress);
  return totals;
}
