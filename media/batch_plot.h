#pragma once

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/histogram_counts.h"

// The batch's plot: a row of histograms per kind of plotted figure (capacities, access
// spaces, no gap, falling back, catch-up means), one panel per approach or lane, the mean and
// its 95% confidence interval marked. The panels of a row share their x range, so that equal
// distributions look equal; a figure that has one value in every run (or none) fills no panel
// but is named with its value in one line.
struct BatchPlotLayout {
  struct Panel {
    int figure;
    QRect area;          // the axes' frame on the picture
    double xLow, xHigh;  // the range the row shares ...
    double binWidth;     // ... and its bins
  };
  std::vector<Panel> panels;
  std::vector<int> constant;  // figures named in the line instead of drawn
  int width = 0, height = 0;
};
BatchPlotLayout LayOutBatchPlot(const BatchTotals& totals, const HistogramCounts& counts);

// The plot as PNG bytes.
std::string PlotBatchHistograms(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes);
