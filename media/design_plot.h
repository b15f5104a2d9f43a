#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "study/design_plot.h"

// The plot of a design study as PNG bytes, drawn from the library's description
// (study/design_plot.h): the sweep's bands for one factor; for a grid of two, a heatmap per
// figure, each with its colour key under it, the frontier over every map and rings on the
// limit's undecided cells; else the effects, a row per figure and a column per factor.

// Where a heatmap's cells go, and its colour key, for tests that read the picture back.
struct HeatmapLayout {
  struct Map {
    QRect cells;  // the cells' area: the first column at its left, the first row at its bottom
    QRect key;    // the colour key's bar, the least mean at its left
  };
  std::vector<Map> maps;
  int height = 0;
};
HeatmapLayout LayOutHeatmaps(const DesignPlot& plot);

// Where the effects' rows go, and where a value lands on each factor's scale.
struct EffectsLayout {
  double top = 0;  // the first row's top
  double rowHeight = 0, columnWidth = 0, reach = 1;
  double Middle(std::size_t row) const { return top + (static_cast<double>(row) + 0.5) * rowHeight; }
  double X(std::size_t factor, double value) const;
};
EffectsLayout LayOutEffects(const DesignPlot& plot);

std::string PlotDesign(const DesignPlot& plot);
