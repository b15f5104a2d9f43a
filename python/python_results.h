#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

#include "sim/movement_mix.h"

// What the module's functions give back, built from the engine's results: NumPy arrays filled
// in C++, the engine's work done with the GIL released.

// One run played headless, as `vok-sim run` plays it: its seed and last frame, its figures by
// the batch's names, the catch-ups of its window's straight vehicles and the exact positions of
// vehicles 1..100 of every list.
struct PythonRun {
  std::uint32_t seed = 0;
  int frameNumber = 0;
  pybind11::dict figures, catchUp, positions;
};
PythonRun PlayPythonRun(std::uint32_t seed, const MixSet& mixes, std::optional<int> stopAtFrame);

// A batch as one array per column of `vok-sim batch --csv`, NaN where a field is empty.
pybind11::dict PlayPythonBatch(int runs, std::uint32_t firstSeed, const MixSet& mixes, int threads);

// A picture of a drawn run, 800 x 800 x 3 bytes of red, green and blue: frame `frame` as the
// window showed it, or the results when no frame is given.
pybind11::array_t<std::uint8_t> PythonRunPicture(std::uint32_t seed, const MixSet& mixes,
                                                 std::optional<int> stopAtFrame, std::optional<int> frame);
