/*
 * Wraps a Python callable for the engine, checking signals first so that a pending interrupt is
 * raised before the callable runs.
 */
#include "python/python_progress.h"

namespace py = pybind11;

std::function<void(int done)> EngineProgress(const py::handle& progress, std::optional<int> total) {
  return [progress, total](int done) {
    const py::gil_scoped_acquire held;
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (!progress.is_none()) progress(done, total ? py::object(py::int_(*total)) : py::object(py::none()));
  };
}
