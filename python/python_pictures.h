#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

#include "request/run_request.h"

// The pictures of a drawn run, as 800 x 800 x 3 arrays of red, green and blue bytes, from the
// media module, which the first picture asked for loads (ImportError naming what is missing
// where it cannot be). The GIL is released while the run plays, and Ctrl-C stops it within a
// frame with KeyboardInterrupt.

// The picture of the request's frame, or of its results where it asks for none.
pybind11::array_t<std::uint8_t> PythonPicture(const RunRequest& request);

// The pictures of the request's frames, in the order asked, one array each, filled as the
// run shows them: the run is played once, and nothing is held twice.
pybind11::list PythonFrames(const RunRequest& request);
