#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "study/histogram_counts.h"

// The bins of a batch's histograms, worked out here once for every plot of them, the
// desktop's and the page's. The plotted figures go four to a row (the capacities, the access
// spaces, no gap, falling back, the catch-up means); a row shares one range and one bin width,
// so that equal distributions look equal, and the plots give its panels one height scale too.
// Where one range would squash a panel's values into a few bars (an extreme mix beside
// ordinary ones), each panel of the row has bins of its own instead, and the plots say so.
// Whole-number figures get a bin per value where the values are few, on the values' own grid
// (36 vehicles per hour for capacities); means get equal bins.
struct HistogramBins {
  double start = 0, width = 1;
  std::size_t count = 0;
  double End() const { return start + width * static_cast<double>(count); }
};

struct HistogramRow {
  std::vector<int> figures;              // figure indices, one a panel
  HistogramBins bins;                    // the row's, shared or not
  bool shared = true;                    // false: each panel has bins and a height scale of its own
  std::vector<HistogramBins> panelBins;  // one a figure: `bins` where the row shares them

  const HistogramBins& BinsOf(std::size_t panel) const { return panelBins[panel]; }
};

struct HistogramLayout {
  std::vector<HistogramRow> rows;
  std::vector<int> constant;  // figures with one value in every run, or none: named, not drawn
};
HistogramLayout LayOutHistograms(const HistogramCounts& counts);

// How many runs fall into each bin; a value past the last bin is counted in it.
std::vector<std::int64_t> CountsInBins(const HistogramBins& bins,
                                       const std::map<double, std::int64_t>& values);

inline constexpr int kHistogramColumns = 4;
