#pragma once

#include <cstdint>
#include <string>

#include "sim/movement_mix.h"

// The command that plays a window's run again, exactly, without the window:
// "vok-sim run --seed 48213377 --mix W=40/30/20 --mix S=... --mix E=... --mix N=...".
std::string ReplayCommand(std::uint32_t seed, const MixSet& mixes);
