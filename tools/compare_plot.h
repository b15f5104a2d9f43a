#pragma once

#include <string>

#include "tools/comparison.h"

// The plot of a comparison as PNG bytes: a row per figure with the mean difference B - A as a
// dot and its confidence interval as a bar, on the row's own scale around a zero line;
// significant differences in colour.
std::string PlotComparison(const ComparisonTotals& totals, double confidence, const std::string& heading);
