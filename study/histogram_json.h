#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/histogram_counts.h"

// A batch's histograms as JSON, binned as the desktop's plot bins them (study/histogram_bins.h),
// for a plot drawn elsewhere (the page): {"rows": [{"shared", "figures": [{"name", "caption", "unit",
// "whole", "bins": {"start", "width", "count"}, "runs": [per bin]}]}], "constant": [{"name",
// "value"}]}. Where "shared" is true the figures of the row have the same bins, and their bars
// one height scale; otherwise each has its own. A constant figure's value is null where no run
// has it.
nlohmann::ordered_json HistogramsJson(const HistogramCounts& counts);

// The same with what the plot says and its colours (study/batch_plot_texts.h): "title", "key",
// "notes" [line, ...], "runs_label" (the value axis), "colours" {"bars", "mean", "note"} as CSS
// colours, and per figure "titles": what each bin's bar says when pointed at, one a bin.
nlohmann::ordered_json BatchPlotJson(const BatchTotals& totals, const HistogramCounts& counts,
                                     std::uint32_t firstSeed, const MixSet& mixes);
