#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/movement_mix.h"
#include "study/batch.h"

// The figures of the runs of `seeds` seeds from `firstSeed`, once with each scenario: one row
// of kFigureCount after the other, every scenario's rows in seed order, scenario after
// scenario, in memory from malloc that the caller frees (none where there is no memory): the
// block a worker hands the page as it is.
double* BlockRows(std::span<const MixSet> scenarios, std::uint32_t firstSeed, int seeds);

// A scenario's totals as numbers: its runs, then each figure's count, mean, sum of squares,
// min and max (RunningSummary::State), so that the page takes them up bit for bit.
inline constexpr std::size_t kNumbersOfAFigure = 5;
inline constexpr std::size_t kTotalsNumbers = 1 + kNumbersOfAFigure * kFigureCount;

// The totals of each scenario over the runs of `seeds` seeds from `firstSeed`, each folded in
// seed order as the command line folds a point of a sweep or a design: kTotalsNumbers a
// scenario, in memory from malloc that the caller frees (none where there is no memory).
double* BlockTotals(std::span<const MixSet> scenarios, std::uint32_t firstSeed, int seeds);

// The totals the numbers of one scenario hold, as BlockTotals wrote them.
BatchTotals TotalsOfNumbers(std::span<const double, kTotalsNumbers> numbers);
