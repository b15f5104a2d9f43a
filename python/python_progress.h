#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <optional>

// What a long call hears from the batch engine between blocks of runs, on the calling thread
// while the GIL is released: it takes the GIL only to look for a signal (so that Ctrl-C raises
// KeyboardInterrupt within a block) and to tell `progress`, unless None, the runs done and
// the runs in all (None when not known ahead). A Python exception from either stops the
// engine's threads and is raised by the call. `progress` must outlive the function, which
// holds no reference of its own, so that it may be copied and dropped without the GIL.
std::function<void(int done)> EngineProgress(const pybind11::handle& progress, std::optional<int> total);
