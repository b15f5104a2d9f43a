#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/window_port.h"
#include "sim/movement_mix.h"
#include "sim/run_state.h"

inline constexpr int kCatchUpLimit = 100;        // pixels: a gap further ahead than this is out of reach
inline constexpr int kSlotLength = 20;           // path steps per slot
inline constexpr int kCatchUpSearchSteps = 100;  // rail entries tried beyond the first candidate

// Everything START does before the first frame: colours, fresh surface, focus to STOP,
// streams, start positions, run-window counts, catch-up assignment, start time; leaves
// FrameNumber at 1. Without a window (nullptr) the run gets no surface and no focus moves;
// everything else is computed the same way. The streams are seeded from the UTC clock
// unless `seed` fixes them, which repeats a run.
void PrepareRun(RunState& state, const MixSet& mixes, WindowPort* window, const Clock& clock,
                std::optional<std::uint32_t> seed = std::nullopt);

// The steps of the set-up that compute the run from its streams, exposed for tests.
void PresetMovementLists(RunState& state);
void ComputeStartPositions(RunState& state);
void ComputeRunWindowCounts(RunState& state);
void AssignCatchUps(RunState& state, Approach a);
