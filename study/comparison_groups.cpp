/*
 * Sorts a comparison's figures for drawing and words the text around the plot. GroupComparison
 * compares every figure first, then puts each in one place: missing without a mean difference,
 * unchanged when nothing differs, else the group of its unit. The lists hold figure indices, which
 * also index the comparisons.
 */
#include "study/comparison_groups.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "study/batch_report.h"
#include "study/nice_step.h"

namespace {

// This order is the order of the groups. A figure whose unit is not spelled as here would be
// neither drawn nor named.
constexpr const char* kUnits[] = {"vehicles", "spaces", "vehicles per hour", "pixels"};

std::string NamesOf(const std::vector<int>& figures) {
  std::vector<std::string> names;
  for (int f : figures) names.push_back(Figures()[static_cast<std::size_t>(f)].name);
  return fmt::format("{}", fmt::join(names, ", "));
}

// Needs a difference, so callers test for one first. Differences of +1 and -1 also average 0, but
// their spread gives a t, so such a figure is still drawn.
bool Unchanged(const FigureComparison& c) { return *c.difference == 0 && !c.t; }

}  // namespace

ComparisonGroups GroupComparison(const ComparisonTotals& totals, double confidence) {
  ComparisonGroups shown;
  for (int i = 0; i < kFigureCount; ++i) shown.comparisons.push_back(CompareFigure(totals, i, confidence));
  for (int i = 0; i < kFigureCount; ++i) {
    const FigureComparison& c = shown.comparisons[static_cast<std::size_t>(i)];
    if (!c.difference) {
      shown.missing.push_back(i);
    } else if (Unchanged(c)) {
      shown.unchanged.push_back(i);
    }
  }
  for (const char* unit : kUnits) {
    // The reach starts at 0, not the member's default of 1, so that a group of small differences
    // is not drawn on too wide a scale.
    ComparisonGroup group{unit, 0, {}};
    for (int i = 0; i < kFigureCount; ++i) {
      if (std::string(Figures()[static_cast<std::size_t>(i)].unit) != unit) continue;
      const FigureComparison& c = shown.comparisons[static_cast<std::size_t>(i)];
      if (!c.difference || Unchanged(c)) continue;  // named, not drawn
      group.reach = std::max(
          {group.reach, std::abs(*c.difference), std::abs(c.low.value_or(0)), std::abs(c.high.value_or(0))});
      group.figures.push_back(i);
    }
    if (group.figures.empty()) continue;
    // A zero reach would give the axis no length and the step nothing to divide.
    if (group.reach == 0) group.reach = 1;
    const double step = NiceStep(group.reach, 2);
    // Rounding up to a whole step keeps the longest bar inside the axis: with a step of 5, a reach
    // of 7.3 becomes 10.
    group.reach = step * std::ceil(group.reach / step);
    shown.groups.push_back(group);
  }
  return shown;
}

std::string ComparisonPlotTitle(const std::string& heading) {
  return "How B differs from A, run by run on the same seeds: " + heading;
}

std::vector<std::string> ComparisonPlotKey(double confidence) {
  return {
      fmt::format("Mean difference B - A per run (dot) and its {}% confidence "
                  "interval (bar); the rows of a unit share one scale about zero.",
                  PercentText(confidence)),
      fmt::format("Red: significant at the {:g}% level (paired t test); grey: not.", 100 - confidence * 100)};
}

std::string NotDrawnText(const ComparisonGroups& groups) {
  std::string text;
  if (!groups.unchanged.empty()) text += "Exactly the same in A and B: " + NamesOf(groups.unchanged) + ". ";
  if (!groups.missing.empty()) text += "No run has in both: " + NamesOf(groups.missing) + ".";
  return text;
}

std::string DifferenceText(const FigureComparison& c, int decimals) {
  return c.low ? fmt::format("{} ({} to {})", Fixed(c.difference, decimals), Fixed(c.low, decimals),
                             Fixed(c.high, decimals))
               : Fixed(c.difference, decimals);
}

std::string DifferenceAxisLabel(const std::string& unit) { return fmt::format("difference B - A, {}", unit); }
