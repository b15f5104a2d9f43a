#include "media/run_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/media_module.h"
#include "platform/manual_clock.h"
#include "platform/qt/offscreen_application.h"
#include "platform/qt/offscreen_window.h"
#include "sim/frame_progress.h"

DrawnRun PlayDrawnRun(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                      const Clock& clock, const FrameWatcher& watch, const std::function<bool()>& stopNow) {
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
    if (simulation.State.FrameNumber == stopAtFrame || (stopNow && stopNow()))
      StopClick(simulation.State, window);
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

namespace {

// A picture's pixels as rows of red, green and blue bytes, in `rgb`.
const std::uint8_t* RgbOf(const QImage& shown, std::vector<std::uint8_t>& rgb) {
  const QImage picture = shown.convertToFormat(QImage::Format_RGB888);
  const auto rowBytes = static_cast<std::size_t>(picture.width()) * 3;
  rgb.resize(rowBytes * static_cast<std::size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * rowBytes, picture.constScanLine(y), rowBytes);
  return rgb.data();
}

}  // namespace

void DrawRunPictures(const PicturesRequest& request, const PictureTaker& take) {
  std::vector<std::uint8_t> rgb;
  bool stopped = false, allTaken = request.frames.empty();
  const auto watch = [&](int frame, const QImage& shown) {
    if (stopped) return;
    const bool wanted = std::binary_search(request.frames.begin(), request.frames.end(), frame);
    stopped = !take(frame, wanted ? RgbOf(shown, rgb) : nullptr);
    allTaken = allTaken || (wanted && frame == request.frames.back());
  };
  // Without the results, the run needs no frame past the last one wanted: STOP it there.
  const auto stopNow = [&] { return stopped || (allTaken && !request.results); };
  DrawnRun run =
      PlayDrawnRun(request.mixes, request.seed, request.stopAtFrame, ManualClock(), watch, stopNow);
  if (!stopped && request.results) take(0, RgbOf(run.results, rgb));
}
