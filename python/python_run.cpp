/*
 * Plays one run and turns its final state into Python dicts, and takes such a run through a pickle
 * and back. PlayPythonRun simulates without the GIL and builds the Python objects once it is held
 * again. RunPickleState flattens the dicts into a tuple of five, and RunFromPickleState rebuilds
 * them, leaving through BadState at the first part that does not fit. The pickle stores no names,
 * so the orders of Figures(), kApproaches and kMovements tie its values to their keys.
 */
#include "python/python_run.h"

#include <fmt/format.h>
#include <pybind11/numpy.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/manual_clock.h"
#include "results/run_figures.h"
#include "sim/frame_progress.h"
#include "sim/headless_run.h"
#include "sim/random_source.h"
#include "sim/run_window.h"
#include "study/figures.h"

namespace py = pybind11;

namespace {

// Both the keys of an approach's positions and the order of the pickled table's second axis.
constexpr const char* kMovements[] = {"straight", "right", "exit"};
constexpr int kMovementCount = 3;

// An x87 extended real fills 10 of its 16 bytes; the rest is padding, kept at zero so that
// equal runs give equal bytes.
constexpr std::size_t kValueBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

std::string Letter(Approach a) { return std::string(1, ApproachLetter(a)); }

// A figure as Python holds it: a count as int, a mean as float, none as None.
py::object FigureValue(const Figure& figure, double value) {
  if (std::isnan(value)) return py::none();
  if (figure.whole) return py::int_(static_cast<long long>(value));
  return py::float_(value);
}

// `count` values into a new array, its padding bytes zero.
py::array_t<long double> LongDoubles(const long double* values, int count) {
  py::array_t<long double> array(count);
  auto* out = reinterpret_cast<unsigned char*>(array.mutable_data());
  std::memset(out, 0, sizeof(long double) * static_cast<std::size_t>(count));
  // Where kValueBytes is 10, bytes 10 to 15 of each 16-byte slot stay zero from the memset,
  // whatever the source's padding holds.
  for (int i = 0; i < count; ++i) std::memcpy(out + i * sizeof(long double), values + i, kValueBytes);
  return array;
}

py::array_t<long double> PositionsArray(const PositionTable& positions) {
  std::vector<long double> values(kMovedVehicles);
  // The position table is read from 1 and the array from 0: vehicle 1 goes to element 0, vehicle
  // 100 to element 99.
  for (int k = 1; k <= kMovedVehicles; ++k) values[static_cast<std::size_t>(k - 1)] = positions[k];
  return LongDoubles(values.data(), kMovedVehicles);
}

[[noreturn]] void BadState(const std::string& problem) {
  throw py::value_error(fmt::format("not the pickled state of a vok_sim.Run: {}", problem));
}

// A NumPy array of exactly `dtype` and `ndim` dimensions, or BadState.
py::array ArrayOf(const py::handle& value, const py::dtype& dtype, int ndim, const char* what) {
  if (!py::isinstance<py::array>(value)) BadState(fmt::format("{} are no array", what));
  // reinterpret_borrow checks nothing itself, so the isinstance test has to come first.
  const auto array = py::reinterpret_borrow<py::array>(value);
  if (!array.dtype().equal(dtype) || array.ndim() != ndim)
    BadState(fmt::format("{} are of another type", what));
  return array;
}

}  // namespace

PythonRun PlayPythonRun(const RunRequest& request) {
  std::unique_ptr<RunState> state;
  {
    // Everything after this block makes Python objects, so the GIL is let go for the playing
    // alone.
    const py::gil_scoped_release released;
    state = PlaySeededRun(request.mixes, request.seed, ManualClock(), request.stopAtFrame);
  }
  PythonRun run{request.seed, state->FrameNumber, {}, {}, {}};
  const FigureRow row = RowOf(FiguresOf(RunWindowOf(*state)));
  for (std::size_t i = 0; i < row.size(); ++i)
    run.figures[Figures()[i].name.c_str()] = FigureValue(Figures()[i], row[i]);
  for (Approach a : kApproaches) {
    // The length is the approach's own window count, so it may differ between approaches or be 0,
    // when the loop below does nothing.
    py::array_t<std::int32_t> catchUps(state->WindowStraightCount[a]);
    for (int i = 1; i <= state->WindowStraightCount[a]; ++i)
      catchUps.mutable_data()[i - 1] = static_cast<std::int32_t>(state->CatchUp[a][i]);
    run.catchUp[Letter(a).c_str()] = catchUps;
    py::dict positions;
    positions["straight"] = PositionsArray(state->StraightPos[a]);
    positions["right"] = PositionsArray(state->RightPos[a]);
    positions["exit"] = PositionsArray(state->ExitPos[a]);
    run.positions[Letter(a).c_str()] = positions;
  }
  return run;
}

std::string RunRepr(const PythonRun& run) {
  std::string capacities;
  for (Approach a : kApproaches) {
    capacities +=
        fmt::format(" {}={}", Letter(a),
                    py::str(run.figures[fmt::format("{}_capacity", Letter(a)).c_str()]).cast<std::string>());
  }
  // The unit is printed once, after the last capacity, and is W's, so the other approaches'
  // capacities must share it. The index is dereferenced unchecked: a figure named W_capacity has
  // to exist.
  const Figure& capacity = Figures()[static_cast<std::size_t>(*FigureIndex("W_capacity"))];
  return fmt::format("<vok_sim.Run seed={} frame_number={} capacity{} {}>", run.seed, run.frameNumber,
                     capacities, capacity.unit);
}

py::tuple RunPickleState(const PythonRun& run) {
  py::list figures;
  // Values go in without their names, so reordering Figures() would put the values of an already
  // stored pickle under other names wherever their types still fit.
  for (const Figure& figure : Figures()) figures.append(run.figures[figure.name.c_str()]);
  py::list catchUps;
  std::vector<long double> positions;
  for (Approach a : kApproaches) {
    catchUps.append(run.catchUp[Letter(a).c_str()]);
    for (const char* movement : kMovements) {
      const auto values = run.positions[Letter(a).c_str()][movement].cast<py::array_t<long double>>();
      // Appending approach by approach and movement by movement gives the row-major order that the
      // resize below relies on: with 3 movements and 100 vehicles, vehicle k of movement m of
      // approach i is at (i * 3 + m) * 100 + k - 1.
      positions.insert(positions.end(), values.data(), values.data() + values.size());
    }
  }
  py::array_t<long double> table = LongDoubles(positions.data(), static_cast<int>(positions.size()));
  table.resize({kApproachCount, kMovementCount, kMovedVehicles});
  return py::make_tuple(run.seed, run.frameNumber, py::tuple(figures), py::tuple(catchUps), table);
}

PythonRun RunFromPickleState(const py::handle& state) {
  if (!py::isinstance<py::tuple>(state) || py::len(state) != 5) BadState("expected a tuple of 5");
  const auto parts = py::reinterpret_borrow<py::tuple>(state);
  PythonRun run;
  const auto whole = [](const py::handle& value, long long max, const char* what) {
    int overflow = 0;
    // Anything but an int becomes -1 and fails the range test. An int too large for long long sets
    // `overflow` without raising a Python error, so it has to be tested as well.
    const long long n = PyLong_Check(value.ptr()) ? PyLong_AsLongLongAndOverflow(value.ptr(), &overflow) : -1;
    if (overflow != 0 || n < 0 || n > max) BadState(fmt::format("{} is no whole number 0 to {}", what, max));
    return n;
  };
  run.seed = static_cast<std::uint32_t>(whole(parts[0], kLastSeed, "the seed"));
  run.frameNumber = static_cast<int>(whole(parts[1], kFrameCount + 1, "the frame number"));

  if (!py::isinstance<py::tuple>(parts[2]) || py::len(parts[2]) != Figures().size())
    BadState("expected every figure");
  const auto figures = py::reinterpret_borrow<py::tuple>(parts[2]);
  for (std::size_t i = 0; i < Figures().size(); ++i) {
    const Figure& figure = Figures()[i];
    const py::handle value = figures[i];
    // bool is a subclass of int in Python, so it is turned away by name. A mean may be None, which
    // is how FigureValue stores a NaN; the exact check refuses subclasses of float, numpy.float64
    // among them.
    const bool fits = figure.whole ? py::isinstance<py::int_>(value) && !PyBool_Check(value.ptr())
                                   : value.is_none() || PyFloat_CheckExact(value.ptr());
    if (!fits) BadState(fmt::format("{} is no value of it", figure.name));
    run.figures[figure.name.c_str()] = value;
  }

  if (!py::isinstance<py::tuple>(parts[3]) || py::len(parts[3]) != kApproachCount)
    BadState("expected a catch-up array per approach");
  const auto catchUps = py::reinterpret_borrow<py::tuple>(parts[3]);
  const py::array table = ArrayOf(parts[4], py::dtype::of<long double>(), 3, "the positions");
  if (table.shape(0) != kApproachCount || table.shape(1) != kMovementCount ||
      table.shape(2) != kMovedVehicles)
    BadState("the positions have another shape");
  // An array of the right shape may still be strided or in Fortran order. ensure returns a
  // C-contiguous one, copying if it must, so that the 100 values from data(i, m, 0) lie side by
  // side for LongDoubles.
  const auto positions = py::array_t<long double, py::array::c_style>::ensure(table);
  for (std::size_t i = 0; i < kApproaches.size(); ++i) {
    const std::string letter = Letter(kApproaches[i]);
    const py::array catchUp = ArrayOf(catchUps[i], py::dtype::of<std::int32_t>(), 1, "the catch-ups");
    if (catchUp.size() > kRunWindowSlots) BadState("a catch-up array is too long");
    // ensure may return the very array the tuple holds; the copy gives the run one that nobody
    // else can change through the tuple.
    run.catchUp[letter.c_str()] = py::array_t<std::int32_t>::ensure(catchUp).attr("copy")();
    py::dict movements;
    for (int m = 0; m < kMovementCount; ++m) {
      const long double* values = positions.data(static_cast<py::ssize_t>(i), m, 0);
      // Copying out of the table also zeroes the padding again, whatever bytes the pickle brought
      // there.
      movements[kMovements[m]] = LongDoubles(values, kMovedVehicles);
    }
    run.positions[letter.c_str()] = movements;
  }
  return run;
}

void RefuseConstruction(const py::handle& runClass) {
  // With no tp_new, Run() and every __new__ up its bases refuse the class; pybind11 makes the
  // module's own instances without it.
  reinterpret_cast<PyTypeObject*>(runClass.ptr())->tp_new = nullptr;
  // Python caches attribute lookups per type; after a direct change to a slot this call drops what
  // was cached for the class and its subclasses.
  PyType_Modified(reinterpret_cast<PyTypeObject*>(runClass.ptr()));
}
