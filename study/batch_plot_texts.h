#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/figures.h"
#include "study/histogram_bins.h"
#include "study/histogram_counts.h"

// What a batch's histograms say, for every front end that draws them (media/batch_plot.h, the
// page): the heading, the key to the marks, and the notes under it, each where it applies: the
// rows whose panels have scales of their own, and the figures the same in every run.
struct BatchPlotTexts {
  std::string title;
  std::string key;
  std::vector<std::string> notes;
};
BatchPlotTexts BatchPlotTextsOf(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes);

// A panel's caption in one line, its unit with it: "W_capacity (vehicles per hour)", and
// "W_catch_up_mean (pixels; own scale)" where its row's panels do not share a scale.
std::string HistogramCaption(const Figure& figure, bool ownScale);

// What a histogram's bar at `bin` of `bins` says when pointed at: where the bin is (a whole-number
// figure's bins are centred on its values: "12", or "12 ± 1" where a bin holds several; a mean's,
// its range: "0.5 to 1") and its runs: "12 ± 1: 31 runs".
std::string HistogramBarTitle(const HistogramBins& bins, int bin, bool whole, std::int64_t runs);

// The value axis of every histogram: runs per bin.
inline constexpr const char* kHistogramRuns = "runs";

// The bars, and the mean with its confidence interval.
inline constexpr Rgb kHistogramBars{120, 150, 190}, kHistogramMean{200, 30, 30};
