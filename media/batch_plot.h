#pragma once

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/histogram_bins.h"
#include "study/histogram_counts.h"

// The batch's plot: a row of histograms per kind of plotted figure (capacities, access
// spaces, no gap, falling back, catch-up means), one panel per approach or lane, the mean and
// its 95% confidence interval marked. The panels of a row share their bins and their height
// scale, so that equal distributions look equal, unless that would squash one of them
// (study/histogram_bins.h): then each has its own, and the subtitle names the row. A figure
// that has one value in every run (or none) fills no panel but is named with its value in one
// line.
struct BatchPlotLayout {
  struct Panel {
    int figure;
    QRect area;            // the axes' frame on the picture
    HistogramBins bins;    // the panel's: the row's where it shares them
    std::int64_t tallest;  // runs in the tallest bar of its height scale: the row's where shared
  };
  std::vector<Panel> panels;
  std::vector<int> constant;      // figures named in the line instead of drawn
  std::vector<int> ownScaleRows;  // the first figure of each row whose panels have scales of their own
  int width = 0, height = 0;
};
BatchPlotLayout LayOutBatchPlot(const BatchTotals& totals, const HistogramCounts& counts);

// The plot as PNG bytes.
std::string PlotBatchHistograms(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes);
