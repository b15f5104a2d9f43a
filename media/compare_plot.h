#pragma once

#include <QRect>
#include <string>

#include "study/comparison.h"

// The plot of a comparison as PNG bytes: a row per figure with the mean difference B - A as a
// dot and its confidence interval as a bar, on the row's own scale around a zero line;
// significant differences in colour.
std::string PlotComparison(const ComparisonTotals& totals, double confidence, const std::string& heading);

// Where the row of figure `figure` stands on the picture.
QRect ComparisonRowArea(int figure);
