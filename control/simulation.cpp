/*
 * Carries out painting, START and STOP on one shared RunState. ShowEmptyScene fills the path
 * tables that PlayRun later hands to the frame loop, so it comes first. PlayRun returns only after
 * the results are drawn; StopClick reaches a run in progress through the StopRequested flag.
 */
#include "control/simulation.h"

#include "geometry/guideway_scene.h"
#include "results/results_display.h"
#include "sim/frame_loop.h"
#include "sim/random_source.h"
#include "sim/run_setup.h"

void ShowEmptyScene(Simulation& simulation, WindowPort& window) {
  BuildMovementPaths(simulation.Paths);
  RunState& state = simulation.State;
  state.Surface.reset();  // release the old picture before the new one is made
  state.Surface = window.MakeFreshSurface();
  DrawGuidewayScene(*state.Surface);
  window.BlitSurface(*state.Surface);
}

void PlayRun(Simulation& simulation, const MixSet& mixes, WindowPort& window, const Clock& clock,
             std::optional<std::uint32_t> seed, const std::function<void(std::uint32_t seed)>& seedDrawn) {
  if (simulation.RunInProgress) return;
  simulation.RunInProgress = true;
  // SeedFromClock is called even when a seed is given, because value_or evaluates its argument
  // first.
  const std::uint32_t runSeed = seed.value_or(SeedFromClock(clock));
  if (seedDrawn) seedDrawn(runSeed);
  RunState& state = simulation.State;
  PrepareRun(state, mixes, &window, clock, runSeed);
  RunFrameLoop(state, simulation.Paths, window, clock);
  DrawResults(state, ResultsOccasion::AfterRun, window);
  simulation.RunInProgress = false;
}

void StopClick(RunState& state, WindowPort& window) {
  state.StopRequested = true;
  window.FocusStartButton();
  DrawResults(state, ResultsOccasion::OnStop, window);
}
