#pragma once

#include <nlohmann/json.hpp>

#include "study/histogram_counts.h"

// A batch's histograms as JSON, binned as the desktop's plot bins them (study/histogram_bins.h),
// for a plot drawn elsewhere (the page): {"rows": [{"shared", "figures": [{"name", "unit",
// "whole", "bins": {"start", "width", "count"}, "runs": [per bin]}]}], "constant": [{"name",
// "value"}]}. Where "shared" is true the figures of the row have the same bins, and their bars
// one height scale; otherwise each has its own. A constant figure's value is null where no run
// has it.
nlohmann::ordered_json HistogramsJson(const HistogramCounts& counts);
