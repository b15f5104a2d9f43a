#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/platform/clock.h"
#include "app/platform/drawing_surface.h"
#include "sim/movement_mix.h"
#include "sim/run_state.h"

// The two things a set-up asks of the window. Without a window (nullptr) the set-up leaves
// the run with no surface and moves no focus, and computes everything else the same way.
class SetupWindow {
 public:
  virtual ~SetupWindow() = default;
  virtual std::unique_ptr<DrawingSurface> MakeFreshSurface() = 0;
  virtual void FocusStopButton() = 0;
};

// Everything START does before the first frame: colours, fresh surface, streams, start
// positions, run-window counts, catch-up assignment, start time; leaves FrameNumber at 1.
// The streams are seeded from the UTC clock unless `seed` fixes them, which repeats a run.
void PrepareRun(RunState& state, const MixSet& mixes, SetupWindow* window, const Clock& clock,
                std::optional<std::uint32_t> seed = std::nullopt);

// The steps of the set-up that compute the run from its streams, exposed for tests.
void PresetMovementLists(RunState& state);
void ComputeStartPositions(RunState& state);
void ComputeRunWindowCounts(RunState& state);
void AssignCatchUps(RunState& state, Approach a);
