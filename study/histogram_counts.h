#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "study/batch.h"

// The figures a batch's plot shows: per approach its capacity, the access spaces of the four
// outgoing lanes, and per approach how its straight vehicles merge (no gap, falling back, the
// mean catch-up).
const std::vector<int>& PlottedFigures();

// How often each value of the plotted figures came up, counted as the runs come.
class HistogramCounts {
 public:
  void Add(std::span<const FigureRow> rows);
  const std::map<double, std::int64_t>& Of(int figure) const {
    return counts_[static_cast<std::size_t>(figure)];
  }

 private:
  std::array<std::map<double, std::int64_t>, kFigureCount> counts_;
};
