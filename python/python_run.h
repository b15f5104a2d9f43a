#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

#include "request/run_request.h"

// One run played headless, as `vok-sim run` plays it: its seed and last frame, its figures by
// the batch's names, the catch-ups of its window's straight vehicles and the exact positions of
// vehicles 1..100 of every list. Python gets one only from a call that filled it: from run(),
// or from a pickle of such a run.
struct PythonRun {
  std::uint32_t seed = 0;
  int frameNumber = 0;
  pybind11::dict figures, catchUp, positions;
};
PythonRun PlayPythonRun(const RunRequest& request);

// "<vok_sim.Run seed=7 frame_number=2001 capacity W=3240 S=3168 E=3276 N=3204 vehicles per hour>"
std::string RunRepr(const PythonRun& run);

// What a pickle keeps of a run: (seed, frame_number, the figures in FIGURES order, the four
// catch-up arrays, the positions as one (4, 3, 100) longdouble array); and the run again from
// it, every part checked, so that no tuple makes a half-filled run.
pybind11::tuple RunPickleState(const PythonRun& run);
PythonRun RunFromPickleState(const pybind11::handle& state);

// Takes away the class's constructor, so that neither Run() nor Run.__new__(Run) can make an
// instance that was never filled; the module's own functions still return new ones.
void RefuseConstruction(const pybind11::handle& runClass);
