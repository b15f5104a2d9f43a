/*
 * Raises the stop flag and draws at once, without waiting for the frame loop to return.
 */
#include "results/stop_command.h"

#include "results/results_display.h"

void StopClick(RunState& state, WindowPort& window) {
  state.StopRequested = true;
  window.FocusStartButton();
  DrawResults(state, ResultsOccasion::OnStop, window);
}
