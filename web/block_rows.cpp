// Built without exception handling in the page (see CMakeLists.txt): the runs' loop stays plain WebAssembly.
#include "web/block_rows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

double* BlockRows(std::span<const MixSet> scenarios, std::uint32_t firstSeed, int seeds) {
  const std::size_t rowCount = scenarios.size() * static_cast<std::size_t>(seeds);
  auto* rows = static_cast<double*>(std::malloc(sizeof(FigureRow) * std::max<std::size_t>(rowCount, 1)));
  if (rows == nullptr) return nullptr;
  double* next = rows;
  for (const MixSet& mixes : scenarios) {
    for (int i = 0; i < seeds; ++i) {
      const FigureRow row = FiguresOfRun(mixes, firstSeed + static_cast<std::uint32_t>(i));
      next = std::copy(row.begin(), row.end(), next);
    }
  }
  return rows;
}

double* BlockTotals(std::span<const MixSet> scenarios, std::uint32_t firstSeed, int seeds) {
  auto* numbers = static_cast<double*>(
      std::malloc(sizeof(double) * kTotalsNumbers * std::max<std::size_t>(scenarios.size(), 1)));
  if (numbers == nullptr) return nullptr;
  // Seed by seed, each at every scenario: a seed's runs one after another take a sixth less
  // time than a scenario's seeds in turn, and each scenario still folds its seeds in order.
  std::vector<BatchTotals> totals(scenarios.size());
  for (int i = 0; i < seeds; ++i) {
    for (std::size_t s = 0; s < scenarios.size(); ++s) {
      const FigureRow row = FiguresOfRun(scenarios[s], firstSeed + static_cast<std::uint32_t>(i));
      totals[s].Add(std::span(&row, 1));
    }
  }
  double* next = numbers;
  for (const BatchTotals& scenario : totals) {
    *next++ = static_cast<double>(scenario.runs);  // exact: no study has 2^53 runs
    for (const RunningSummary& figure : scenario.figures) {
      const RunningSummary::State state = figure.Saved();
      *next++ = static_cast<double>(state.count);
      *next++ = state.mean;
      *next++ = state.squares;
      *next++ = state.min;
      *next++ = state.max;
    }
  }
  return numbers;
}

BatchTotals TotalsOfNumbers(std::span<const double, kTotalsNumbers> numbers) {
  BatchTotals totals;
  totals.runs = static_cast<std::int64_t>(numbers[0]);
  for (std::size_t f = 0; f < kFigureCount; ++f) {
    const double* state = &numbers[1 + kNumbersOfAFigure * f];
    totals.figures[f] = RunningSummary::Restored(
        {static_cast<std::int64_t>(state[0]), state[1], state[2], state[3], state[4]});
  }
  return totals;
}
