#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "geometry/movement_paths.h"
#include "platform/clock.h"
#include "platform/window_port.h"
#include "sim/movement_mix.h"
#include "sim/run_state.h"

// The program's one simulation, as its window drives it: the run state and the movement
// paths, both living as long as the program, and whether a run is being played. Its three
// handlers are the window's create/paint handler, START and STOP, written against the
// window port only, so that they play the same against a stand-in window.
struct Simulation {
  RunState State;
  MovementPaths Paths;
  bool RunInProgress = false;
};

// The window's create and paint handler: rebuilds the paths, replaces the surface with a
// fresh silver one showing the empty guideway scene, and shows it. During a run the run
// goes on drawing on the new surface.
void ShowEmptyScene(Simulation& simulation, WindowPort& window);

// START: sets a run up from `mixes`, plays it and draws its results, all before returning.
// A START handled while a run is being played (from the frame loop's input step) starts
// nothing. The streams are seeded from the clock, as in the window, unless `seed` fixes them;
// `seedDrawn`, if given, learns the seed before the first frame, so the run can be repeated.
void PlayRun(Simulation& simulation, const MixSet& mixes, WindowPort& window, const Clock& clock,
             std::optional<std::uint32_t> seed = std::nullopt,
             const std::function<void(std::uint32_t seed)>& seedDrawn = {});

// STOP: requests the end of the run in progress (the frame loop sees it after this frame's
// input), hands the keyboard focus back to START and shows the results at once. With no run
// going it shows the last run's results again.
void StopClick(RunState& state, WindowPort& window);
