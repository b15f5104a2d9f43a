#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "control/simulation.h"
#include "platform/clock.h"
#include "sim/movement_mix.h"

// A run played as the window plays it, into an offscreen window at full speed, with STOP
// pressed in `stopAtFrame` if given. Keeps the picture of frame `pictureFrame` as the
// window showed it, or else the results picture at the end of the run.
struct DrawnRun {
  std::unique_ptr<Simulation> simulation;
  std::string png;  // the picture, PNG-encoded
};

DrawnRun PlayDrawnRun(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                      std::optional<int> pictureFrame, const Clock& clock);
