#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "request/given_value.h"
#include "request/parameter.h"
#include "sim/movement_mix.h"

// One run, as START plays it: its seed, mixes and the frame STOP is pressed in; and for the
// front ends that draw it, the frames whose pictures are wanted.
struct RunRequest {
  std::uint32_t seed = 0;
  MixSet mixes = DefaultMixSet();
  std::optional<int> stopAtFrame;
  // The pictures asked for: one frame (`frame`), several (`frames`, in the order asked, a
  // frame maybe twice), or none: the results picture, where a picture is asked for at all.
  std::vector<int> frames;
};

// What is asked of the run: its figures, a picture (of its results or of one frame), or the
// pictures of several frames of one played run. Each takes its own parameters.
enum class RunAsked { Figures, Picture, Frames };
const Parameters& RunParameters(RunAsked asked);

// Without a seed, the run takes the one START would take from `clock`, as the window does.
RunRequest ReadRunRequest(const Arguments& arguments, RunAsked asked, const Clock& clock);
