#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "sim/movement_mix.h"
#include "sim/run_state.h"

// Plays frames from FrameNumber 1 with only the steps that decide where the vehicles are:
// progress, zone entries, the stop test and the motion step. Nothing is drawn or waited for.
// With `stopAtFrame` the run ends in that frame as a STOP handled there would end it: with
// FrameNumber at that frame, after one motion step fewer. A full run ends at 2001.
void PlayRunHeadless(RunState& state, std::optional<int> stopAtFrame = std::nullopt);

// The workload the tests, benchmarks and command-line tool share: a run set up from `seed`
// on a zero-filled state, as the first run of a fresh program, then played headless.
std::unique_ptr<RunState> PlaySeededRun(const MixSet& mixes, std::uint32_t seed, const Clock& clock,
                                        std::optional<int> stopAtFrame = std::nullopt);
