/*
 * Tallies how often each plotted figure takes each value, adding rows as they come without keeping
 * them. PlottedFigures fixes which figures are tallied and in what order; Add skips the other
 * columns of a row.
 */
#include "study/histogram_counts.h"

#include <fmt/format.h>

#include <cmath>

const std::vector<int>& PlottedFigures() {
  static const std::vector<int> figures = [] {
    std::vector<int> indices;
    for (Approach a : kApproaches)
      indices.push_back(*FigureIndex(fmt::format("{}_capacity", ApproachLetter(a))));
    for (OutgoingDirection d : kDirections)
      indices.push_back(*FigureIndex(fmt::format("access_{}", DirectionName(d))));
    // The merge name is the outer loop, so the approaches stand side by side for one measure.
    for (const char* merge : {"no_gap", "fall_back", "catch_up_mean"}) {
      for (Approach a : kApproaches)
        indices.push_back(*FigureIndex(fmt::format("{}_{}", ApproachLetter(a), merge)));
    }
    return indices;
  }();
  return figures;
}

void HistogramCounts::Add(std::span<const FigureRow> rows) {
  for (const FigureRow& row : rows) {
    for (int figure : PlottedFigures()) {
      const double value = row[static_cast<std::size_t>(figure)];
      // NaN marks a figure the run does not have; as a key it would break the ordering std::map
      // relies on.
      if (!std::isnan(value)) ++counts_[static_cast<std::size_t>(figure)][value];
    }
  }
}
