// The bindings of vok_sim._core; what they bind is in the other files of this folder. The
// package's public functions, in vok_sim/_runs.py and vok_sim/_study.py, call these.
#include <fmt/format.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "platform/system_clock.h"
#include "platform/version.h"
#include "python/python_errors.h"
#include "python/python_json.h"
#include "python/python_pictures.h"
#include "python/python_run.h"
#include "python/python_study.h"
#include "python/python_values.h"
#include "request/run_request.h"
#include "request/vocabulary_json.h"
#include "sim/movement_mix.h"
#include "study/figure_table_json.h"
#include "study/figures.h"

namespace py = pybind11;

// Runs once, when Python first imports vok_sim._core, and fills the module with the Run class, the
// functions and the constants. Most functions take their parameters as one dict. For run, picture
// and frames, ArgumentsOf and ReadRunRequest turn that dict into a RunRequest, which a function of
// this folder then plays; the studies hand the dict on as it came. Results go back as Python
// objects: a Run, arrays, or the dicts and lists of a report.
PYBIND11_MODULE(_core, m) {
  m.doc() = "The compiled core of vok_sim; see help(vok_sim).";
  // Every docstring starts with its own signature, which help() and inspect.signature read.
  py::options options;
  // Without this pybind11 puts a signature line of its own first, and Python finds the
  // "name(...)", "--" header only at the very start of a docstring. The setting lasts as long as
  // `options` lives, so it must stand before the first def and in this scope.
  options.disable_function_signatures();
  RegisterExceptionTranslators();
  RegisterPlanExceptions(m);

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
  // Read-only stops an attribute from being rebound, but the dicts handed out are the run's own
  // objects, so a change made inside one shows in the run. __reduce__ returns a function and its
  // argument tuple: the state is wrapped in a tuple of one, or pickle would spread its parts over
  // several parameters. The import waits until a run is pickled, since vok_sim._runs itself builds
  // on this module.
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
  // With no py::init bound, Run() fails already, but Run.__new__(Run) would still give an object
  // with no PythonRun behind it.
  RefuseConstruction(run);
  // Reads the parts by their place in the tuple, so a change to what RunPickleState writes needs
  // the same change in RunFromPickleState.
  m.def("_run_from_state", &RunFromPickleState, py::arg("state"),
        "_run_from_state(state)\n--\n\nA Run again from the state its __reduce__ gave pickle.");

  // The py::dict parameter makes pybind11 raise TypeError for anything but a dict, before the
  // lambda runs.
  m.def(
      "run",
      [](const py::dict& arguments) {
        return PlayPythonRun(ReadRunRequest(ArgumentsOf(arguments), RunAsked::Figures, SystemClock()));
      },
      py::arg("arguments"), R"doc(run(arguments)
--

The engine of vok_sim.run(): one run as a Run, from a dict of its parameters. See
help(vok_sim.run).
)doc");

  m.def(
      "picture",
      [](const py::dict& arguments) {
        // One binding serves two public functions: a request with a frame gives that frame's
        // picture, one without gives the results.
        return PythonPicture(ReadRunRequest(ArgumentsOf(arguments), RunAsked::Picture, SystemClock()));
      },
      py::arg("arguments"), R"doc(picture(arguments)
--

The engine of vok_sim.frame() and vok_sim.results_picture(). See help(vok_sim.frame).
)doc");

  m.def(
      "frames",
      [](const py::dict& arguments) {
        return PythonFrames(ReadRunRequest(ArgumentsOf(arguments), RunAsked::Frames, SystemClock()));
      },
      py::arg("arguments"), R"doc(frames(arguments)
--

The engine of vok_sim.frames(): several frames' pictures from one run. See help(vok_sim.frames).
)doc");

  // `play` is auto because the studies return different types. Capturing `m` by reference is sound
  // as the lambda is called only while this function runs.
  const auto study = [&m](const char* name, auto play, const char* doc) {
    m.def(name, play, py::arg("arguments"), py::arg("progress") = py::none(), doc);
  };
  study("batch", &PythonBatch, R"doc(batch(arguments, progress=None)
--

The engine of vok_sim.batch(): a dict of arrays; `progress` is None or called with the runs
done and in all. See help(vok_sim.batch).
)doc");
  study("sweep", &PythonSweep, R"doc(sweep(arguments, progress=None)
--

The engine of vok_sim.sweep(): the dict of ``vok-sim sweep --json``. See help(vok_sim.sweep).
)doc");
  study("design", &PythonDesign, R"doc(design(arguments, progress=None)
--

The engine of vok_sim.design(): the dict of ``vok-sim design --json``. See help(vok_sim.design).
)doc");
  study("compare", &PythonCompare, R"doc(compare(arguments, progress=None)
--

The engine of vok_sim.compare(): the dict of ``vok-sim compare --json``. See
help(vok_sim.compare).
)doc");
  // Gives a pair, unlike the studies above: an unmet plan is reported beside its figures.
  study("plan", &PythonPlan, R"doc(plan(arguments, progress=None)
--

The engine of vok_sim.plan(): (the dict of ``vok-sim plan --json``, None where every interval
is narrow enough, else why the plan was not met). See help(vok_sim.plan).
)doc");

  // Bound directly, as it takes no `progress`.
  m.def("summarize", &PythonSummarize, py::arg("arguments"), R"doc(summarize(arguments)
--

The engine of vok_sim.summarize(): the dict of ``vok-sim summarize --json``. See
help(vok_sim.summarize).
)doc");

  m.def("read_study", &PythonReadStudy, py::arg("source"), R"doc(read_study(source)
--

The engine of vok_sim.study(): (the study's name, its parameters) from a study file's text or
a dict of the same keys, its format, name and keys checked. See help(vok_sim.study).
)doc");
  m.def("study_text", &PythonStudyText, py::arg("name"), py::arg("arguments"), py::arg("first_seed"),
        "study_text(name, arguments, first_seed)\n--\n\nThe study file of the study `name` played with "
        "`arguments` from `first_seed`, as every front end writes it.");

  // A drawn seed is only returned, so a caller who wants the batch checked here must pass it on to
  // batch(), which would otherwise draw again.
  m.def("checked_batch", &CheckedPythonBatch, py::arg("arguments"),
        "checked_batch(arguments)\n--\n\n(runs, first seed) of the batch these arguments ask for, the seed "
        "drawn where none is given; raises as batch() would. Plays nothing.");

  m.def(
      "checked_design", &CheckedPythonDesign, py::arg("arguments"),
      "checked_design(arguments)\n--\n\n(points, runs a point, first seed) of the design these arguments ask "
      "for, the seed drawn where none is given; raises as design() would. Plays nothing.");
  // Parts must follow on without gap or overlap: after 4 points from `first` comes the part from
  // `first` + 4. Every part needs the same arguments and the same first seed, which
  // checked_design() gives.
  m.def("design_part", &PythonDesignPart, py::arg("arguments"), py::arg("first"), py::arg("count"),
        "design_part(arguments, first, count)\n--\n\nThe packed totals of `count` of the design's points "
        "from `first`, for design_joined(). Each point's are those of the whole design's.");
  m.def("design_joined", &PythonJoinedDesign, py::arg("arguments"), py::arg("parts"),
        "design_joined(arguments, parts)\n--\n\nThe dict of design() from the packed totals of all its "
        "points, in order, as design_part() gives them.");

  m.def(
      "figure_table", [] { return PythonOfJson(FigureTableJson()); },
      "figure_table()\n--\n\nEvery figure's name, unit, kind, meaning and range, in the order of FIGURES.");
  m.def(
      "vocabulary", [] { return PythonOfJson(VocabularyJson()); },
      "vocabulary()\n--\n\nThe limits and every request's parameters, with what each means and its default.");

  // A pickled run holds its figures in this order and without their names, so reordering Figures()
  // changes how an older pickle is read.
  py::list names;
  for (const Figure& figure : Figures()) names.append(figure.name);
  m.attr("FIGURES") = py::tuple(names);
  m.attr("__version__") = kVersion;
  m.attr("DEFAULT_MIX") = py::make_tuple(kDefaultMix.Straight, kDefaultMix.Right, kDefaultMix.Exit);
}
