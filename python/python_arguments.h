#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

#include "sim/movement_mix.h"

// The arguments of the module's functions, checked as vok-sim checks its own and refused with
// its messages, as ValueError.

// None for the default mix everywhere, or a dict such as {"W": (40, 30, 20)}; approaches not
// named keep the default mix.
MixSet MixesFromPython(const pybind11::object& mixes);

// `runs` consecutive seeds from `seed`, all within 32 bits.
std::uint32_t CheckedFirstSeed(long long seed, long long runs);
int CheckedRuns(long long runs);
int CheckedThreads(const std::optional<long long>& threads);  // none: the machine's cores
std::optional<int> CheckedFrame(const char* option, const std::optional<long long>& frame);
