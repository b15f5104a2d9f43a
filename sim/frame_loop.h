#pragma once

#include "geometry/movement_paths.h"
#include "platform/clock.h"
#include "platform/window_port.h"
#include "sim/run_state.h"

// Plays a prepared run as an animation: frames from FrameNumber 1 to 2000, each drawn, shown,
// paced by the speed bar and followed by the window's pending input. Ends after frame 2000
// (FrameNumber 2001) or in the frame whose input step found STOP requested (FrameNumber
// stays at that frame, its vehicles not erased or moved).
//
// Input handlers run inside the loop's input step: a repaint may replace state.Surface there,
// so every step looks the surface up afresh.
void RunFrameLoop(RunState& state, const MovementPaths& paths, WindowPort& window, const Clock& clock);

// Waits until FrameDelay ms have passed since LastFrameTime, across midnight if need be;
// then notes the time and takes the next FrameDelay from the speed bar. Handles no input.
void WaitForFrameTime(RunState& state, const WindowPort& window, const Clock& clock);

// The progress text of a frame, "PERCENT " and the percentage.
inline constexpr int kProgressTextX = 10;
inline constexpr int kProgressTextY = 10;
