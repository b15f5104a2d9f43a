#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "study/comparison.h"

// The plot of a comparison: per figure the mean difference B - A as a dot and its confidence
// interval as a bar, significant differences in colour. Figures are grouped by their unit
// (vehicles, spaces, vehicles per hour, pixels); the rows of a group share one labelled
// x axis about zero. Figures that come out exactly unchanged are named in one line instead of
// drawn as rows of zeros.
struct ComparisonLayout {
  struct Row {
    int figure;
    QRect area;
  };
  struct Group {
    std::string unit;
    double reach;  // the axis runs from -reach to +reach
    std::vector<Row> rows;
    QRect axis;  // the x axis under the rows: ticks and the unit
  };
  std::vector<Group> groups;
  std::vector<int> unchanged;  // the same in A and B in every run
  std::vector<int> missing;    // no run has them in both
  std::string notDrawn;        // the note that names them
  int height = 0;
};
ComparisonLayout LayOutComparison(const ComparisonTotals& totals, double confidence);

// The plot as PNG bytes.
std::string PlotComparison(const ComparisonTotals& totals, double confidence, const std::string& heading);

// The plot of several scenarios compared pair by pair: as the plot of two, but each figure's row
// holds a lane per pair in the pair's colour, its dot filled where the difference stands after
// Holm's adjustment and open where not, under a legend of the pairs' colours.
struct ScenariosComparisonLayout {
  struct Row {
    int figure;
    QRect area;
    std::vector<QRect> lanes;  // by pair
  };
  struct Group {
    std::string unit;
    double reach;
    std::vector<Row> rows;
    QRect axis;
  };
  std::vector<QRect> legend;  // each pair's swatch, by pair
  std::vector<Group> groups;
  std::vector<int> unchanged, missing;
  std::string notDrawn;
  int height = 0;
};
ScenariosComparisonLayout LayOutScenariosComparison(const ScenarioComparison& compared, double confidence,
                                                    const std::string& heading);
std::string PlotScenariosComparison(const ScenarioComparison& compared, double confidence,
                                    const std::string& heading);

// Where a row draws its interval and dot, left to right.
inline constexpr int kComparisonScaleLeft = 190, kComparisonScaleRight = 640;
