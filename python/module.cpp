// The bindings of the vok_sim module; what they bind is in python_arguments and python_results.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "platform/qt/offscreen_application.h"
#include "python/python_arguments.h"
#include "python/python_results.h"
#include "study/figures.h"

namespace py = pybind11;

// The end of the docstring of every function that checks its arguments.
#define VOK_SIM_RAISES_VALUE_ERROR \
  "\nRaises\n------\nValueError\n    For an argument vok-sim would refuse, with its message.\n"

PYBIND11_MODULE(_core, m) {
  m.doc() = "The compiled core of vok_sim; see help(vok_sim).";
  // Pictures need a Qt application; one for the life of the process, made on the importing thread.
  static const auto* application = new OffscreenApplication();
  (void)application;

  py::class_<PythonRun>(m, "Run", R"doc(
One run of the crossing, played headless as ``vok-sim run`` plays it.

Attributes
----------
seed : int
    The seed of its random source.
frame_number : int
    The frame it ended in: 2001 after a whole run, or the frame STOP was pressed in.
figures : dict
    Every figure, by the names of the batch's CSV columns: ``W_straight`` ... ``N_capacity``,
    ``access_right`` ... ``access_down``, ``W_no_gap``, ``W_fall_back``, ``W_catch_up_mean`` ...
    Counts are ints; a catch-up mean is a float, or None when no straight vehicle has a gap.
catch_up : dict
    Approach ("W", "S", "E", "N") -> int32 array: the catch-up in pixels of each straight
    vehicle of the run window, in slot order; 100 or more means no gap was found.
positions : dict
    Approach -> {"straight", "right", "exit"} -> longdouble array of vehicles 1..100: the
    engine's 80-bit positions, exactly.
)doc")
      .def_readonly("seed", &PythonRun::seed)
      .def_readonly("frame_number", &PythonRun::frameNumber)
      .def_readonly("figures", &PythonRun::figures)
      .def_readonly("catch_up", &PythonRun::catchUp)
      .def_readonly("positions", &PythonRun::positions)
      .def("__repr__", [](const PythonRun& run) {
        return "<vok_sim.Run seed=" + std::to_string(run.seed) +
               " frame_number=" + std::to_string(run.frameNumber) + ">";
      });

  m.def(
      "run",
      [](long long seed, const py::object& mixes, std::optional<long long> stopAtFrame) {
        return PlayPythonRun(CheckedFirstSeed(seed, 1), MixesFromPython(mixes),
                             CheckedFrame("--stop-at-frame", stopAtFrame));
      },
      py::arg("seed"), py::arg("mixes") = py::none(), py::arg("stop_at_frame") = py::none(), R"doc(
Play one run headless and return it as a Run.

Parameters
----------
seed : int
    Seed of the random source, 0 to 4294967295.
mixes : dict, optional
    Approach -> (straight, right, exit) in percent, such as {"W": (60, 20, 13)}; approaches not
    named keep (40, 30, 20).
stop_at_frame : int, optional
    Press STOP in this frame, 1 to 2000.
)doc" VOK_SIM_RAISES_VALUE_ERROR);

  m.def(
      "batch",
      [](long long runs, long long seed, const py::object& mixes, std::optional<long long> threads) {
        const int checkedRuns = CheckedRuns(runs);
        const std::uint32_t first = CheckedFirstSeed(seed, checkedRuns);
        return PlayPythonBatch(checkedRuns, first, MixesFromPython(mixes), CheckedThreads(threads));
      },
      py::arg("runs"), py::arg("seed"), py::arg("mixes") = py::none(), py::arg("threads") = py::none(), R"doc(
Play `runs` runs with seeds seed, seed + 1, ... and return their figures as arrays.

Returns a dict with one NumPy array per column of ``vok-sim batch --csv``, by the same names
and in the same order: ``seed`` (int64), the figures (int32 counts; float64 catch-up means,
NaN where a run has none) and the mixes (``W_straight_share`` ... int32). The values are the
command's, bit for bit, and do not depend on the threads.

Parameters
----------
runs : int
    1 to 1,000,000.
seed : int
    The first seed; the last must stay within 4294967295.
mixes : dict, optional
    As for run().
threads : int, optional
    1 to 256 (default: the machine's cores).
)doc" VOK_SIM_RAISES_VALUE_ERROR);

  m.def(
      "frame",
      [](long long seed, long long frame, const py::object& mixes) {
        return PythonRunPicture(CheckedFirstSeed(seed, 1), MixesFromPython(mixes), std::nullopt,
                                CheckedFrame("--frame", frame));
      },
      py::arg("seed"), py::arg("frame"), py::arg("mixes") = py::none(), R"doc(
The picture of one frame of a drawn run, as ``vok-sim run --frame K --png`` writes it.

Returns a uint8 array of shape (800, 800, 3): rows, columns, and red, green, blue.

Parameters
----------
seed : int
    Seed of the random source.
frame : int
    1 to 2000.
mixes : dict, optional
    As for run().
)doc");

  m.def(
      "results_picture",
      [](long long seed, const py::object& mixes, std::optional<long long> stopAtFrame) {
        return PythonRunPicture(CheckedFirstSeed(seed, 1), MixesFromPython(mixes),
                                CheckedFrame("--stop-at-frame", stopAtFrame), std::nullopt);
      },
      py::arg("seed"), py::arg("mixes") = py::none(), py::arg("stop_at_frame") = py::none(), R"doc(
The results picture of a drawn run, as ``vok-sim run --png`` writes it: a uint8 array of shape
(800, 800, 3).
)doc");

  m.def(
      "check_batch",
      [](long long runs, long long seed, const py::object& mixes) {
        CheckedFirstSeed(seed, CheckedRuns(runs));
        MixesFromPython(mixes);
      },
      py::arg("runs"), py::arg("seed"), py::arg("mixes") = py::none(),
      "Raise ValueError, as batch() would, for arguments batch() would refuse; play nothing.");

  py::list names;
  for (const Figure& figure : Figures()) names.append(figure.name);
  m.attr("FIGURES") = py::tuple(names);
  m.attr("DEFAULT_MIX") = py::make_tuple(kDefaultMix.Straight, kDefaultMix.Right, kDefaultMix.Exit);
}
