#pragma once

#include <nlohmann/json.hpp>

#include "study/histogram_counts.h"

// A batch's histograms as JSON, binned as the desktop's plot bins them (study/histogram_bins.h),
// for a plot drawn elsewhere (the page): {"rows": [{"bins": {"start", "width", "count"},
// "figures": [{"name", "unit", "whole", "runs": [per bin]}]}], "constant": [{"name", "value"}]}.
// A constant figure's value is null where no run has it.
nlohmann::ordered_json HistogramsJson(const HistogramCounts& counts);
