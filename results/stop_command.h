#pragma once

#include "app/platform/window_port.h"
#include "sim/run_state.h"

// The STOP button: requests the end of the run in progress (the frame loop sees it after
// this frame's input), hands the keyboard focus back to START and shows the results at once.
// With no run going it shows the last run's results again.
void StopClick(RunState& state, WindowPort& window);
