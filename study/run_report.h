#pragma once

#include <cstdint>
#include <string>

#include "sim/run_state.h"

// What `vok-sim run` prints about a finished run: per approach the four run-window counts,
// the capacity, how its straight vehicles merge (no gap, falling back, the mean catch-up of
// those with a gap), the catch-up of every straight vehicle of the run window and the final
// positions of vehicles 1..100 of each movement list; the access spaces per outgoing lane;
// the seed and the final frame number.
// As one JSON object; positions with every digit of their 80-bit values.
std::string RunReportJson(const RunState& state, std::uint32_t seed);

// The same figures for a reader, without the positions.
std::string RunReportText(const RunState& state, std::uint32_t seed);
