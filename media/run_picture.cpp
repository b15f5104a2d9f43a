#include "media/run_picture.h"

#include "platform/qt/offscreen_application.h"
#include "platform/qt/offscreen_window.h"
#include "sim/frame_progress.h"

DrawnRun PlayDrawnRun(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                      const Clock& clock, const FrameWatcher& watch) {
  const OffscreenApplication application;
  DrawnRun run{std::make_unique<Simulation>(), {}};
  Simulation& simulation = *run.simulation;
  OffscreenWindow window;
  int lastWatched = 0;
  window.onBlit = [&](const QImage& shown) {
    // A frame's first copy into the window is its picture; a STOP in it copies the results,
    // and so does the end of a whole run, with the frame number past the last frame.
    const int frame = simulation.State.FrameNumber;
    if (!watch || !simulation.RunInProgress || frame == lastWatched || frame > kFrameCount) return;
    lastWatched = frame;
    watch(frame, shown);
  };
  window.onInput = [&] {
    if (simulation.State.FrameNumber == stopAtFrame) StopClick(simulation.State, window);
  };

  ShowEmptyScene(simulation, window);
  PlayRun(simulation, mixes, window, clock, seed);
  run.results = window.Shown();
  return run;
}

QImage RunPicture(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                  std::optional<int> frame, const Clock& clock) {
  QImage picture;
  DrawnRun run = PlayDrawnRun(mixes, seed, stopAtFrame, clock, [&](int shownFrame, const QImage& shown) {
    if (shownFrame == frame) picture = shown.copy();
  });
  return frame ? picture : run.results;
}
