#pragma once

#include <cstdint>
#include <optional>

#include "app/platform/clock.h"
#include "app/platform/window_port.h"
#include "geometry/movement_paths.h"
#include "sim/movement_mix.h"
#include "sim/run_state.h"

// The program's one simulation, as its window drives it: the run state and the movement
// paths, both living as long as the program, and whether a run is being played. Plain C++,
// so the window's handlers can be played against a stand-in window.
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
// nothing. The streams are seeded from the clock, as in the window, unless `seed` fixes them.
void PlayRun(Simulation& simulation, const MixSet& mixes, WindowPort& window, const Clock& clock,
             std::optional<std::uint32_t> seed = std::nullopt);
