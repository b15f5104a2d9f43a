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

// The same for several scenarios compared pair by pair (a ScenarioComparison): each figure's
// row holds a lane per pair, in the pair's colour, the dot filled where the difference stands
// after Holm's adjustment over the pairs and open where it does not; the rows of a group share
// one scale over every pair's interval. A figure is named, not drawn, when every pair has it
// exactly the same, or when no pair has it in both; a pair that has it the same in both, among
// pairs that differ, is an open dot at zero.
struct ScenariosComparisonGroups {
  std::vector<std::string> pairs;                          // "B1 - A", ..., in the pairs' order
  std::vector<std::vector<FigureComparison>> comparisons;  // by figure, then by pair
  std::vector<ComparisonGroup> groups;
  std::vector<int> unchanged;  // the same in every pair that has them
  std::vector<int> missing;    // no pair has them in both
};
ScenariosComparisonGroups GroupScenariosComparison(const ScenarioComparison& compared, double confidence);

std::string PairName(const ScenarioComparison& compared, std::size_t pair);  // "B2 - B1": second - first
std::string ScenariosPlotTitle(const std::string& heading);
std::vector<std::string> ScenariosPlotKey(double confidence, std::size_t pairs);
std::string NotDrawnText(const ScenariosComparisonGroups& groups);
// A lane's numbers, as DifferenceText, with " *" where the difference stands after adjustment.
std::string PairDifferenceText(const FigureComparison& c, int decimals);
std::string PairsAxisLabel(const std::string& unit);

// Pair i's colour, different for each of the most pairs a comparison holds, and from the
// plot's black, greys and white: a table's, then the table's again darker, then lighter.
inline constexpr Rgb kPairColours[] = {{0, 110, 180}, {210, 110, 0}, {0, 150, 60},   {130, 60, 160},
                                       {190, 40, 90}, {0, 150, 150}, {140, 90, 40},  {210, 60, 190},
                                       {110, 130, 0}, {40, 50, 140}, {230, 160, 20}, {120, 120, 220}};
Rgb PairColour(std::size_t pair);

// A significant difference (its dot filled), one that is not (its dot open, white inside), and
// the dashed line at zero.
inline constexpr Rgb kSignificant{200, 30, 30}, kNotSignificant{120, 120, 120}, kOpenDot{255, 255, 255},
    kZeroLine{60, 60, 60};
