#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>

#include "sim/movement_mix.h"
#include "study/batch.h"

// A batch as Python gets it: NumPy arrays filled in C++, the engine's work done with the GIL
// released.

// A batch as one array per column of `vok-sim batch --csv`, NaN where a field is empty.
// `progress` hears the runs done between blocks, as EngineProgress tells it.
pybind11::dict PlayPythonBatch(const BatchPlan& plan, const std::function<void(int done)>& progress);
