#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>

// The study for Python: batch, sweep, design, paired comparison, replication plan and the summary of
// a batch's CSV files. Each takes a dict of its parameters by the library's keys (None: the
// default), which the library reads and checks; plays with the GIL released, hearing Ctrl-C
// between blocks of runs; and returns what the command prints: the batch's columns as
// arrays, the others the very dict of its --json. `progress` is None or called with the runs
// done so far and in all.
pybind11::dict PythonBatch(const pybind11::dict& arguments, const pybind11::handle& progress);
// The checked batch without playing it: (runs, first seed), the seed drawn where not given.
pybind11::tuple CheckedPythonBatch(const pybind11::dict& arguments);
pybind11::object PythonSweep(const pybind11::dict& arguments, const pybind11::handle& progress);
pybind11::object PythonDesign(const pybind11::dict& arguments, const pybind11::handle& progress);
// A design in parts, for vok_sim.distributed (study/design_parts.h): the checked design's
// (points, runs a point, first seed), the seed drawn where not given; the packed totals of
// `count` of its points from `first`, played on the threads asked for; and the dict of
// design() from the parts' totals, in the points' order.
pybind11::tuple CheckedPythonDesign(const pybind11::dict& arguments);
pybind11::bytes PythonDesignPart(const pybind11::dict& arguments, std::int64_t first, std::int64_t count);
pybind11::object PythonJoinedDesign(const pybind11::dict& arguments, const pybind11::list& parts);
pybind11::object PythonCompare(const pybind11::dict& arguments, const pybind11::handle& progress);
// (the plan's dict, whether every interval is narrow enough): the command exits 1 for False.
pybind11::tuple PythonPlan(const pybind11::dict& arguments, const pybind11::handle& progress);
pybind11::object PythonSummarize(const pybind11::dict& arguments);

// A study file's text, or a dict of the same keys: (the study's name, its parameters as Python
// values), its format, name and keys checked (InputError); the values are its function's to read.
pybind11::tuple PythonReadStudy(const pybind11::handle& source);
// The text of the study file of the study `name` played with `arguments` from `first_seed`.
std::string PythonStudyText(const std::string& name, const pybind11::dict& arguments,
                            const pybind11::handle& firstSeed);

// A figure without the two values a spread needs, which ends a plan as the command's status 1.
void RegisterPlanExceptions(pybind11::module_& module);
