#pragma once

#include <cstdint>
#include <span>

#include "sim/movement_mix.h"

// The figures of the runs of `seeds` seeds from `firstSeed`, once with each scenario: one row
// of kFigureCount after the other, every scenario's rows in seed order, scenario after
// scenario, in memory from malloc that the caller frees (none where there is no memory): the
// block a worker hands the page as it is.
double* BlockRows(std::span<const MixSet> scenarios, std::uint32_t firstSeed, int seeds);
