// The bindings of vok_sim._core; what they bind is in the other files of this folder. The
// package's public functions, in vok_sim/_runs.py and vok_sim/_study.py, call these.
#include <fmt/format.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "platform/qt/offscreen_application.h"
#include "python/python_arguments.h"
#include "python/python_results.h"
#include "python/python_run.h"
#include "python/python_study.h"
#include "sim/movement_mix.h"
#include "study/figures.h"
#include "study/input_error.h"

namespace py = pybind11;

PYBIND11_MODULE(_core, m) {
  m.doc() = "The compiled core of vok_sim; see help(vok_sim).";
  // Pictures need a Qt application; one for the life of the process, made on the importing thread.
  static const auto* application = new OffscreenApplication();
  (void)application;
  // Every docstring starts with its own signature, which help() and inspect.signature read.
  py::options options;
  options.disable_function_signatures();
  // A study input that slipped past the argument checks is still a bad value, never a crash.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const InputError& error) {
      PyErr_SetString(PyExc_ValueError, error.what());
    }
  });

  py::class_<PythonRun> run(m, "Run", R"doc(
One run of the crossing, played headless as ``vok-sim run`` plays it; made by vok_sim.run().

It pickles (so it travels to and from Dask workers and processes) and its repr shows its seed
and the capacities of the four approaches.

Attributes
----------
seed : int
    The seed of its random source.
frame_number : int
    The frame it ended in: 2001 after a whole run, or the frame STOP was pressed in.
figures : dict
    Every figure, by the names of the batch's CSV columns (vok_sim.FIGURES, explained in
    vok_sim.FIGURE_INFO): ``W_straight`` ... ``N_capacity``, ``access_right`` ...
    ``access_down``, ``W_no_gap``, ``W_fall_back``, ``W_catch_up_mean`` ... Counts are ints; a
    catch-up mean is a float, or None when no straight vehicle has a gap.
catch_up : dict
    Approach ("W", "S", "E", "N") -> int32 array: the catch-up in pixels of each straight
    vehicle of the run window, in slot order; 100 or more means no gap was found.
positions : dict
    Approach -> {"straight", "right", "exit"} -> longdouble array of vehicles 1..100: the
    engine's 80-bit positions, exactly (their padding bytes zero, so equal runs give equal
    ``tobytes()``).
)doc");
  run.def_readonly("seed", &PythonRun::seed)
      .def_readonly("frame_number", &PythonRun::frameNumber)
      .def_readonly("figures", &PythonRun::figures)
      .def_readonly("catch_up", &PythonRun::catchUp)
      .def_readonly("positions", &PythonRun::positions)
      .def("__repr__", &RunRepr)
      .def("__reduce__", [](const PythonRun& played) {
        // By way of a Python function, which pickle can name, unlike the module's own.
        return py::make_tuple(py::module_::import("vok_sim._runs").attr("run_from_state"),
                              py::make_tuple(RunPickleState(played)));
      });
  RefuseConstruction(run);
  m.def("_run_from_state", &RunFromPickleState, py::arg("state"),
        "_run_from_state(state)\n--\n\nA Run again from the state its __reduce__ gave pickle.");

  m.def(
      "run",
      [](const py::object& seed, const py::object& mixes, const py::object& stopAtFrame) {
        const std::uint32_t checkedSeed = SeedArgument(seed);
        const MixSet checkedMixes = MixesArgument(mixes);
        return PlayPythonRun(checkedSeed, checkedMixes, FrameArgument(stopAtFrame, "stop_at_frame"));
      },
      py::arg("seed"), py::arg("mixes") = py::none(), py::arg("stop_at_frame") = py::none(),
      R"doc(run(seed, mixes=None, stop_at_frame=None)
--

The engine of vok_sim.run(): one run as a Run. See help(vok_sim.run).
)doc");

  m.def("batch", &PythonBatch, py::arg("runs"), py::arg("seed") = py::none(), py::arg("mixes") = py::none(),
        py::arg("threads") = py::none(), py::arg("progress") = py::none(),
        R"doc(batch(runs, seed=None, mixes=None, threads=None, progress=None)
--

The engine of vok_sim.batch(): a dict of arrays; `progress` is None or called with the runs
done. See help(vok_sim.batch).
)doc");

  m.def("sweep", &PythonSweep, py::arg("approach"), py::arg("straight"), py::arg("runs") = 100,
        py::arg("seed") = py::none(), py::arg("mixes") = py::none(), py::arg("threads") = py::none(),
        py::arg("progress") = py::none(),
        R"doc(sweep(approach, straight, runs=100, seed=None, mixes=None, threads=None, progress=None)
--

The engine of vok_sim.sweep(): the dict of ``vok-sim sweep --json``. See help(vok_sim.sweep).
)doc");

  m.def("compare", &PythonCompare, py::arg("a") = py::none(), py::arg("b") = py::none(),
        py::arg("runs") = 1000, py::arg("seed") = py::none(), py::arg("confidence") = 0.95,
        py::arg("threads") = py::none(), py::arg("progress") = py::none(),
        R"doc(compare(a=None, b=None, runs=1000, seed=None, confidence=0.95, threads=None, progress=None)
--

The engine of vok_sim.compare(): the dict of ``vok-sim compare --json``. See
help(vok_sim.compare).
)doc");

  m.def(
      "plan", &PythonPlan, py::arg("figures") = py::none(), py::arg("half_width") = py::none(),
      py::arg("relative") = py::none(), py::arg("confidence") = 0.95, py::arg("pilot") = 10,
      py::arg("max_runs") = 1'000'000, py::arg("seed") = py::none(), py::arg("mixes") = py::none(),
      py::arg("threads") = py::none(), py::arg("progress") = py::none(),
      R"doc(plan(figures=None, half_width=None, relative=None, confidence=0.95, pilot=10, max_runs=1000000, seed=None, mixes=None, threads=None, progress=None)
--

The engine of vok_sim.plan(): (the dict of ``vok-sim plan --json``, whether every interval is
narrow enough). See help(vok_sim.plan).
)doc");

  m.def("summarize", &PythonSummarize, py::arg("paths"), R"doc(summarize(paths)
--

The engine of vok_sim.summarize(): the dict of ``vok-sim summarize --json``. See
help(vok_sim.summarize).
)doc");

  m.def(
      "frame",
      [](const py::object& seed, const py::object& frame, const py::object& mixes) {
        const std::uint32_t checkedSeed = SeedArgument(seed);
        const std::optional<int> checkedFrame = FrameArgument(frame, "frame");
        if (!checkedFrame) throw py::type_error("frame must be a whole number (int), got NoneType");
        return PythonRunPicture(checkedSeed, MixesArgument(mixes), std::nullopt, checkedFrame);
      },
      py::arg("seed"), py::arg("frame"), py::arg("mixes") = py::none(), R"doc(frame(seed, frame, mixes=None)
--

The engine of vok_sim.frame(): one frame's picture. See help(vok_sim.frame).
)doc");

  m.def(
      "frames",
      [](const py::object& seed, const py::object& frames, const py::object& mixes) {
        const std::uint32_t checkedSeed = SeedArgument(seed);
        if (py::isinstance<py::str>(frames) || !py::hasattr(frames, "__iter__"))
          throw py::type_error(fmt::format("frames must be a list of whole numbers, got {}",
                                           py::type::of(frames).attr("__name__").cast<std::string>()));
        std::vector<int> checked;
        for (const py::handle& frame : frames) {
          const std::optional<int> one = FrameArgument(frame, "frames");
          if (!one) throw py::type_error("frames must be whole numbers (int), got NoneType");
          checked.push_back(*one);
        }
        return PythonRunFrames(checkedSeed, MixesArgument(mixes), checked);
      },
      py::arg("seed"), py::arg("frames"), py::arg("mixes") = py::none(),
      R"doc(frames(seed, frames, mixes=None)
--

The engine of vok_sim.frames(): several frames' pictures from one run. See help(vok_sim.frames).
)doc");

  m.def(
      "results_picture",
      [](const py::object& seed, const py::object& mixes, const py::object& stopAtFrame) {
        const std::uint32_t checkedSeed = SeedArgument(seed);
        const MixSet checkedMixes = MixesArgument(mixes);
        return PythonRunPicture(checkedSeed, checkedMixes, FrameArgument(stopAtFrame, "stop_at_frame"),
                                std::nullopt);
      },
      py::arg("seed"), py::arg("mixes") = py::none(), py::arg("stop_at_frame") = py::none(),
      R"doc(results_picture(seed, mixes=None, stop_at_frame=None)
--

The engine of vok_sim.results_picture(): the results picture. See
help(vok_sim.results_picture).
)doc");

  m.def("check_batch", &CheckPythonBatch, py::arg("runs"), py::arg("seed"), py::arg("mixes") = py::none(),
        "check_batch(runs, seed, mixes=None)\n--\n\nRaise, as batch() would, for arguments batch() would "
        "refuse; play nothing.");

  py::list names;
  for (const Figure& figure : Figures()) names.append(figure.name);
  m.attr("FIGURES") = py::tuple(names);
  m.attr("DEFAULT_MIX") = py::make_tuple(kDefaultMix.Straight, kDefaultMix.Right, kDefaultMix.Exit);
}
