#pragma once

#include <string>
#include <vector>

#include "platform/colour.h"
#include "study/comparison.h"

// How a comparison is shown, for every front end that draws one: per figure the mean
// difference B - A and its confidence interval, grouped by unit (vehicles, spaces, vehicles per
// hour, pixels), the rows of a group on one scale about zero that reaches -reach to +reach.
// Figures exactly the same in A and B, and those no run has in both, are named, not drawn.
struct ComparisonGroup {
  std::string unit;
  double reach = 1;
  std::vector<int> figures;
};

struct ComparisonGroups {
  std::vector<FigureComparison> comparisons;  // every figure's, by index
  std::vector<ComparisonGroup> groups;
  std::vector<int> unchanged;  // the same in A and B in every run
  std::vector<int> missing;    // no run has them in both
};
ComparisonGroups GroupComparison(const ComparisonTotals& totals, double confidence);

std::string ComparisonPlotTitle(const std::string& heading);
// What the dots, bars and colours mean, a line each.
std::vector<std::string> ComparisonPlotKey(double confidence);
// The figures not drawn, named; empty when every figure is drawn.
std::string NotDrawnText(const ComparisonGroups& groups);
// A row's numbers: the difference and its interval, at the figure's decimals.
std::string DifferenceText(const FigureComparison& c, int decimals);
std::string DifferenceAxisLabel(const std::string& unit);

// A significant difference (its dot filled), one that is not (its dot open, white inside), and
// the dashed line at zero.
inline constexpr Rgb kSignificant{200, 30, 30}, kNotSignificant{120, 120, 120}, kOpenDot{255, 255, 255},
    kZeroLine{60, 60, 60};
