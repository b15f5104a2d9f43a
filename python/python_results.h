#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/movement_mix.h"
#include "study/batch.h"

// What the module's functions give back, built from the engine's results: NumPy arrays filled
// in C++, the engine's work done with the GIL released.

// A batch as one array per column of `vok-sim batch --csv`, NaN where a field is empty.
// `progress` hears the runs done between blocks, as EngineProgress tells it.
pybind11::dict PlayPythonBatch(const BatchPlan& plan, const std::function<void(int done)>& progress);

// A picture of a drawn run, 800 x 800 x 3 bytes of red, green and blue: frame `frame` as the
// window showed it, or the results when no frame is given.
pybind11::array_t<std::uint8_t> PythonRunPicture(std::uint32_t seed, const MixSet& mixes,
                                                 std::optional<int> stopAtFrame, std::optional<int> frame);

// The pictures of several frames of one drawn run, in the order asked (a frame may be asked
// twice): the run is played once, however many frames are wanted.
pybind11::list PythonRunFrames(std::uint32_t seed, const MixSet& mixes, const std::vector<int>& frames);
