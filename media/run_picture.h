#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "control/simulation.h"
#include "platform/clock.h"
#include "sim/movement_mix.h"

// What a drawn run shows, frame by frame: `watch` is called with each frame's picture as the
// window showed it (before any STOP drew over it). The picture is only lent for the call.
using FrameWatcher = std::function<void(int frame, const QImage& shown)>;

// A run played as the window plays it, into an offscreen window at full speed, with STOP
// pressed in `stopAtFrame` if given, or in the first frame `stopNow` says so, ending in its
// results picture.
struct DrawnRun {
  std::unique_ptr<Simulation> simulation;
  QImage results;  // the window's picture at the end: the results
};

DrawnRun PlayDrawnRun(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                      const Clock& clock, const FrameWatcher& watch = {},
                      const std::function<bool()>& stopNow = {});

// The pictures a PicturesRequest asks for, handed to `take` as they are shown.
struct PicturesRequest;
using PictureTaker = std::function<bool(int frame, const std::uint8_t* rgb)>;
void DrawRunPictures(const PicturesRequest& request, const PictureTaker& take);

// The picture of frame `frame` of the run, or of its results when no frame is given.
QImage RunPicture(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                  std::optional<int> frame, const Clock& clock);
