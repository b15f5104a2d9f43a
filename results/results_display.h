#pragma once

#include "platform/window_port.h"
#include "sim/run_state.h"

// When the results are drawn: at the end of the frame loop, or from the STOP button.
enum class ResultsOccasion { AfterRun, OnStop };

// Draws the results over whatever the surface shows: per approach a chart of its run window
// (its vehicles and spaces, the merging right-turners, a line from each straight vehicle to
// its assigned gap, a bar per straight vehicle for its catch-up), then the texts with the
// figures. After a run the guideway scene goes between charts and texts, the picture is
// copied into the window twice and the window beeps; on STOP it is copied once, silently.
// Changes nothing in the state but the surface's pen and brush.
void DrawResults(const RunState& state, ResultsOccasion occasion, WindowPort& window);
