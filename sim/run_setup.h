#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/window_port.h"
#include "sim/movement_mix.h"
#include "sim/run_state.h"

// Everything START does before the first frame: colours, fresh surface, focus to STOP,
// streams, start positions, run-window counts, catch-up assignment, start time; leaves
// FrameNumber at 1. Without a window (nullptr) the run gets no surface and no focus moves;
// everything else is computed the same way. The streams are seeded from the UTC clock
// unless `seed` fixes them, which repeats a run.
void PrepareRun(RunState& state, const MixSet& mixes, WindowPort* window, const Clock& clock,
                std::optional<std::uint32_t> seed = std::nullopt);

// The part of the set-up that the results' figures depend on: the movement lists preset and
// drawn from `seed`, and the run-window counts. No start positions, no catch-up assignment,
// no surface or clock. The figures it leaves are those a whole set-up from the same seed
// gives, whatever the state held before, since it rewrites all they are made of; batches
// of runs use it for speed.
void PrepareRunFigures(RunState& state, const MixSet& mixes, std::uint32_t seed);

// The steps of the set-up that compute the run from its streams, exposed for tests.
void PresetMovementLists(RunState& state);
void ComputeStartPositions(RunState& state);
void ComputeRunWindowCounts(RunState& state);
void AssignCatchUps(RunState& state, Approach a);
