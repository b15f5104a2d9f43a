/*
 * Plays a run into an offscreen window whose two hooks do the extra work: one keeps the wanted
 * frame, the other presses STOP. Both are set before anything is drawn or played.
 */
#include "tools/run_picture.h"

#include <QImage>

#include "control/simulation.h"
#include "platform/qt/offscreen_window.h"
#include "tools/offscreen_application.h"
#include "tools/png_encoding.h"

DrawnRun PlayDrawnRun(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                      std::optional<int> pictureFrame, const Clock& clock) {
  const OffscreenApplication application;
  DrawnRun run{std::make_unique<Simulation>(), {}};
  Simulation& simulation = *run.simulation;
  OffscreenWindow window;
  QImage frame;
  window.onBlit = [&](const QImage& shown) {
    // An empty pictureFrame equals no frame number, so nothing is kept then. The null test keeps
    // only the first blit of the frame, and the deep copy protects it from later drawing.
    if (simulation.RunInProgress && simulation.State.FrameNumber == pictureFrame && frame.isNull())
      frame = shown.copy();
  };
  window.onInput = [&] {
    if (simulation.State.FrameNumber == stopAtFrame) StopClick(simulation.State, window);
  };

  ShowEmptyScene(simulation, window);
  PlayRun(simulation, mixes, window, clock, seed);
  run.png = EncodePng(pictureFrame ? frame : window.Shown());
  return run;
}
