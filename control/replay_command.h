#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/movement_mix.h"

// The command that plays a window's run again, exactly, without the window:
// "vok-sim run --seed 48213377 --mix W=40/30/20 --mix S=... --mix E=... --mix N=...", and
// "--stop-at-frame 700" for a run that STOP ended in frame 700.
std::string ReplayCommand(std::uint32_t seed, const MixSet& mixes,
                          std::optional<int> stopAtFrame = std::nullopt);
