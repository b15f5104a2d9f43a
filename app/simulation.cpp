/*
 * Rebuilds the idle picture and plays whole runs on the same run state. A run goes through setup,
 * frame loop and results in that order, each relying on what the one before left there.
 */
#include "app/simulation.h"

#include "geometry/guideway_scene.h"
#include "results/results_display.h"
#include "sim/frame_loop.h"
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
             std::optional<std::uint32_t> seed) {
  if (simulation.RunInProgress) return;
  simulation.RunInProgress = true;
  RunState& state = simulation.State;
  PrepareRun(state, mixes, &window, clock, seed);
  RunFrameLoop(state, simulation.Paths, window, clock);
  DrawResults(state, ResultsOccasion::AfterRun, window);
  // Cleared only once the results are drawn, so a START arriving before then is still turned away.
  simulation.RunInProgress = false;
}
