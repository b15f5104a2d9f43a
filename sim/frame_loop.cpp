#include "sim/frame_loop.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "geometry/guideway_scene.h"
#include "sim/frame_progress.h"
#include "sim/motion.h"
#include "sim/vehicle_drawing.h"

namespace {

constexpr int kLongestSleepMs = 5;  // short sleeps keep the pace close to the speed bar

DrawingSurface& CurrentSurface(RunState& state) {
  assert(state.Surface && "a drawn run needs a surface: prepare it with a window");
  return *state.Surface;
}

int ElapsedSince(int lastMs, int nowMs) {
  const int elapsed = nowMs - lastMs;
  return elapsed < 0 ? elapsed + kDayLengthMs : elapsed;  // the day rolled over
}

}  // namespace

void WaitForFrameTime(RunState& state, const WindowPort& window, const Clock& clock) {
  int now = clock.LocalMsOfDay();
  while (ElapsedSince(state.LastFrameTime, now) < state.FrameDelay) {
    clock.Sleep(std::min(kLongestSleepMs, state.FrameDelay - ElapsedSince(state.LastFrameTime, now)));
    now = clock.LocalMsOfDay();
  }
  state.LastFrameTime = now;
  state.FrameDelay = window.SpeedBarPosition();
}

void RunFrameLoop(RunState& state, const MovementPaths& paths, WindowPort& window, const Clock& clock) {
  while (true) {
    const int frame = state.FrameNumber;

    // Draw the frame: scene, progress, vehicles.
    DrawGuidewayScene(CurrentSurface(state));
    state.ProgressPercent = ProgressPercentOfFrame(frame);
    CurrentSurface(state).TextOut(kProgressTextX, kProgressTextY,
                                  "PERCENT " + std::to_string(state.ProgressPercent));
    DrawVehicles(state, CurrentSurface(state), paths);
    NoteZoneEntries(state);

    // Show it, keep the pace, and let the window handle its input.
    window.BlitSurface(CurrentSurface(state));
    WaitForFrameTime(state, window, clock);
    window.ProcessPendingInput();
    if (state.StopRequested) return;

    // Clear the vehicles away, restore the lane lines under them, and move on.
    EraseVehicles(state, CurrentSurface(state), paths);
    CurrentSurface(state).SetPenStyle(DrawingSurface::PenStyle::Solid);
    DrawGuidewayScene(CurrentSurface(state));
    AdvanceVehicles(state);

    state.FrameNumber = frame + 1;
    if (state.FrameNumber > kFrameCount) return;
  }
}
