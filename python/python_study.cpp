#include "python/python_study.h"

#include <fmt/format.h>

#include <limits>
#include <vector>

#include "python/python_arguments.h"
#include "python/python_json.h"
#include "python/python_progress.h"
#include "python/python_results.h"
#include "study/batch_merge.h"
#include "study/batch_report.h"
#include "study/compare_report.h"
#include "study/input_error.h"
#include "study/paired_comparison.h"
#include "study/plan_report.h"
#include "study/replication_plan.h"
#include "study/statistics.h"
#include "study/study_limits.h"
#include "study/sweep.h"
#include "study/sweep_report.h"

namespace py = pybind11;

py::dict PythonBatch(const py::handle& runs, const py::handle& seed, const py::handle& mixes,
                     const py::handle& threads, const py::handle& progress) {
  BatchPlan plan;
  plan.runs = RunsArgument(runs);
  plan.firstSeed = FirstSeedArgument(seed, plan.runs);
  plan.mixes = MixesArgument(mixes);
  plan.threads = ThreadsArgument(threads);
  const py::object heard = ProgressArgument(progress);
  return PlayPythonBatch(plan, EngineProgress(heard, plan.runs));
}

void CheckPythonBatch(const py::handle& runs, const py::handle& seed, const py::handle& mixes) {
  FirstSeedArgument(seed, RunsArgument(runs));
  MixesArgument(mixes);
}

py::object PythonSweep(const py::handle& approach, const py::handle& straight, const py::handle& runs,
                       const py::handle& seed, const py::handle& mixes, const py::handle& threads,
                       const py::handle& progress) {
  SweepPlan plan{};
  plan.approach = ApproachArgument(approach);
  plan.shares = ShareRangeArgument(straight);
  const int shares = static_cast<int>(plan.shares.Shares().size());
  plan.runsPerPoint = RunsArgument(runs);
  if (plan.runsPerPoint > MostRunsPerShare(shares)) {
    throw py::value_error(fmt::format("runs must be 1 to {} for {} shares (at most {} runs in all), got {}",
                                      MostRunsPerShare(shares), shares, kMostRuns, plan.runsPerPoint));
  }
  plan.firstSeed = FirstSeedArgument(seed, plan.runsPerPoint);
  plan.otherMixes = MixesArgument(mixes);
  for (Approach named : NamedApproaches(mixes)) {
    if (named == plan.approach)
      throw py::value_error(fmt::format(
          "mixes must leave out {}, the approach swept: its mix follows straight", ApproachLetter(named)));
  }
  plan.threads = ThreadsArgument(threads);
  const py::object heard = ProgressArgument(progress);
  const std::function<void(int)> engineProgress = EngineProgress(heard, plan.runsPerPoint * shares);
  std::vector<SweepPoint> points;
  {
    const py::gil_scoped_release released;
    points = PlaySweep(plan, engineProgress);
  }
  return PythonOfJson(SweepJson(plan, points));
}

// A level above 0 and below 1 whose intervals are finite, as the command line takes it.
double ConfidenceArgument(const py::handle& confidence) {
  const double level = RealArgument(confidence, "confidence", kLeastConfidence, kMostConfidence);
  if (const std::string problem = ConfidenceProblem(level); !problem.empty())
    throw py::value_error("confidence: " + problem);
  return level;
}

py::object PythonCompare(const py::handle& a, const py::handle& b, const py::handle& runs,
                         const py::handle& seed, const py::handle& confidence, const py::handle& threads,
                         const py::handle& progress) {
  const MixSet mixesA = MixesArgument(a, "a");
  const MixSet mixesB = MixesArgument(b, "b");
  BatchPlan plan;
  plan.runs = RunsArgument(runs, kLeastComparedRuns);
  plan.firstSeed = FirstSeedArgument(seed, plan.runs);
  const double level = ConfidenceArgument(confidence);
  if (mixesA == mixesB)
    throw py::value_error(
        "b must differ from a: the same scenario twice gives differences of 0 alone; give b such as "
        "{'W': (60, 20, 13)}");
  plan.threads = ThreadsArgument(threads);
  const py::object heard = ProgressArgument(progress);
  const std::function<void(int)> engineProgress = EngineProgress(heard, plan.runs);
  ComparisonTotals totals;
  {
    const py::gil_scoped_release released;
    totals = PlayComparison(plan, mixesA, mixesB, engineProgress);
  }
  return PythonOfJson(CompareJson(totals, plan.firstSeed, level));
}

py::tuple PythonPlan(const py::handle& figures, const py::handle& halfWidth, const py::handle& relative,
                     const py::handle& confidence, const py::handle& pilot, const py::handle& maxRuns,
                     const py::handle& seed, const py::handle& mixes, const py::handle& threads,
                     const py::handle& progress) {
  ReplicationRequest request;
  request.figures = FiguresArgument(figures);
  if (halfWidth.is_none() && relative.is_none())
    throw py::value_error(
        "give the target as half_width (in the figure's unit) or relative (in percent of its mean)");
  if (!halfWidth.is_none() && !relative.is_none())
    throw py::value_error("give the target as half_width or as relative, not both");
  if (!halfWidth.is_none())
    request.halfWidth = RealArgument(halfWidth, "half_width", 0, std::numeric_limits<double>::max());
  if (!relative.is_none())
    request.relative = RealArgument(relative, "relative", 0, kMostRelativePercent, true);
  request.confidence = ConfidenceArgument(confidence);
  request.pilot = static_cast<int>(WholeNumberArgument(pilot, "pilot", kLeastPlannedRuns, kMostRuns));
  request.mostRuns = static_cast<int>(WholeNumberArgument(maxRuns, "max_runs", kLeastPlannedRuns, kMostRuns));
  if (request.pilot > request.mostRuns) {
    throw py::value_error(
        fmt::format("pilot must be at most max_runs ({}), got {}", request.mostRuns, request.pilot));
  }
  request.batch.firstSeed = FirstSeedArgument(seed, request.mostRuns);
  request.batch.mixes = MixesArgument(mixes);
  request.batch.threads = ThreadsArgument(threads);
  const py::object heard = ProgressArgument(progress);
  const std::function<void(int)> engineProgress = EngineProgress(heard, std::nullopt);
  ReplicationPlan plan;
  {
    const py::gil_scoped_release released;
    plan = PlanReplications(request, engineProgress);
  }
  return py::make_tuple(PythonOfJson(PlanJson(plan, request)), plan.met);
}

py::object PythonSummarize(const py::handle& paths) {
  const std::vector<std::string> files = PathsArgument(paths);
  MergedBatch batch;
  try {
    const py::gil_scoped_release released;
    batch = MergeBatchCsvFiles(files);
  } catch (const InputError& error) {
    throw py::value_error(fmt::format("paths: {}: {}", error.Input(), error.Problem()));
  }
  return PythonOfJson(BatchSummaryJson(batch.totals, batch.firstSeed, batch.mixes));
}
