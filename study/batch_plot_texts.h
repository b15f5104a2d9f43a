#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/figures.h"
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

// The bars, and the mean with its confidence interval.
inline constexpr Rgb kHistogramBars{120, 150, 190}, kHistogramMean{200, 30, 30};
