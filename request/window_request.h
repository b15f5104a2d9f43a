#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "request/given_value.h"
#include "request/parameter.h"
#include "sim/movement_mix.h"

// What a window can be asked for before a run, as the page's address asks it: the run's seed,
// the mixes its editors take, the frame STOP is pressed in, the speed bar, a frame to hold
// still in (START goes on), and START at once.
struct WindowRequest {
  std::optional<std::uint32_t> seed;                    // none: START takes one from the clock
  std::vector<std::pair<Approach, MovementMix>> mixes;  // the editors named, each set by its arrows
  std::optional<int> stopAtFrame, pauseAtFrame;
  std::optional<int> speed;
  bool start = false;
};

const Parameters& WindowParameters();
WindowRequest ReadWindowRequest(const Arguments& arguments);
