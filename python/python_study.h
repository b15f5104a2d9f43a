#pragma once

#include <pybind11/pybind11.h>

// The study for Python: batch, sweep, paired comparison, replication plan and the summary of
// a batch's CSV files. Each reads its arguments as python_arguments words them, plays with the
// GIL released and hears Ctrl-C between blocks of runs (EngineProgress), and returns what the
// command prints: the batch's columns as arrays, the others the very dict of its --json.
// `progress` is None or called with the runs done so far.
pybind11::dict PythonBatch(const pybind11::handle& runs, const pybind11::handle& seed,
                           const pybind11::handle& mixes, const pybind11::handle& threads,
                           const pybind11::handle& progress);
// Raises as PythonBatch would for the same arguments; plays nothing.
void CheckPythonBatch(const pybind11::handle& runs, const pybind11::handle& seed,
                      const pybind11::handle& mixes);

pybind11::object PythonSweep(const pybind11::handle& approach, const pybind11::handle& straight,
                             const pybind11::handle& runs, const pybind11::handle& seed,
                             const pybind11::handle& mixes, const pybind11::handle& threads,
                             const pybind11::handle& progress);

pybind11::object PythonCompare(const pybind11::handle& a, const pybind11::handle& b,
                               const pybind11::handle& runs, const pybind11::handle& seed,
                               const pybind11::handle& confidence, const pybind11::handle& threads,
                               const pybind11::handle& progress);

// (the plan's dict, whether every interval is narrow enough): the command exits 1 for False.
pybind11::tuple PythonPlan(const pybind11::handle& figures, const pybind11::handle& halfWidth,
                           const pybind11::handle& relative, const pybind11::handle& confidence,
                           const pybind11::handle& pilot, const pybind11::handle& maxRuns,
                           const pybind11::handle& seed, const pybind11::handle& mixes,
                           const pybind11::handle& threads, const pybind11::handle& progress);

// Files the study refuses raise ValueError naming the file and what is wrong in it.
pybind11::object PythonSummarize(const pybind11::handle& paths);
