#pragma once

#include <QRect>
#include <cstdint>
#include <string>

#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/histogram_counts.h"

// The batch's plot as PNG bytes: a histogram per plotted figure, with the mean and its 95%
// confidence interval marked.
std::string PlotBatchHistograms(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes);

// Where the histogram of PlottedFigures()[position] stands on the picture: its axes' frame.
QRect HistogramPanelArea(std::size_t position);
