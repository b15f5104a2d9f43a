/*
 * Turns a Python dict of arguments into a checked request, plays it in the library and gives the
 * result back as Python values. Arguments are read and results converted with the GIL held; apart
 * from PlayPythonBatch, the playing goes through Released and works on C++ values. A design can
 * also be played in parts: CheckedPythonDesign tells its points, PythonDesignPart plays a slice of
 * them and PythonJoinedDesign joins the totals. These three share no state and read the dict anew,
 * so they must be given the same arguments, seed included.
 */
#include "python/python_study.h"

#include <optional>
#include <string>
#include <vector>

#include "python/python_errors.h"
#include "python/python_json.h"
#include "python/python_progress.h"
#include "python/python_results.h"
#include "python/python_values.h"
#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/design_request.h"
#include "request/plan_request.h"
#include "request/study_file.h"
#include "request/summary_request.h"
#include "request/sweep_request.h"
#include "study/batch_merge.h"
#include "study/batch_report.h"
#include "study/compare_report.h"
#include "study/design_parts.h"
#include "study/design_report.h"
#include "study/input_error.h"
#include "study/paired_comparison.h"
#include "study/plan_report.h"
#include "study/replication_plan.h"
#include "study/sweep_report.h"

namespace py = pybind11;

namespace {

// Plays `work` with the GIL released; its result.
template <typename Work>
auto Released(Work work) {
  // The destructor takes the GIL back once the result is made, and also when `work` throws, so
  // callers may build Python values as soon as this returns. `work` itself must not touch Python
  // objects without taking the GIL first.
  const py::gil_scoped_release released;
  return work();
}

}  // namespace

py::dict PythonBatch(const py::dict& arguments, const py::handle& progress) {
  // Progress counts the runs of the plan, not of the whole batch: shard 2/3 of 10 runs is runs 3
  // to 5, a total of 3.
  const BatchPlan plan = ReadBatchRequest(ArgumentsOf(arguments)).Plan();
  return PlayPythonBatch(plan, EngineProgress(progress, plan.runs));
}

py::tuple CheckedPythonBatch(const py::dict& arguments) {
  const BatchRequest request = ReadBatchRequest(ArgumentsOf(arguments));
  // These are the runs of the whole batch even where a shard is given, since Plan(), which narrows
  // them to the shard, is not called.
  return py::make_tuple(request.runs, request.firstSeed);
}

py::object PythonSweep(const py::dict& arguments, const py::handle& progress) {
  const SweepPlan plan = ReadSweepRequest(ArgumentsOf(arguments));
  // The total is over all shares: 11 shares at 100 runs a point make 1100.
  const auto heard =
      EngineProgress(progress, plan.runsPerPoint * static_cast<int>(plan.shares.Shares().size()));
  const std::vector<SweepPoint> points = Released([&] { return PlaySweep(plan, heard); });
  return PythonOfJson(SweepJson(plan, points));
}

py::object PythonDesign(const py::dict& arguments, const py::handle& progress) {
  const DesignPlan plan = ReadDesignRequest(ArgumentsOf(arguments));
  // Counts the layout's points rather than the combinations of levels, because the layout sets
  // aside those it skips and they are not played.
  const auto points = static_cast<int>(LayOutDesign(plan).points.size());
  const auto heard = EngineProgress(progress, plan.runsPerPoint * points);
  DesignFindings findings = Released([&] { return FindingsOf(plan, PlayDesign(plan, heard)); });
  return PythonOfJson(DesignJson(plan, findings));
}

py::tuple CheckedPythonDesign(const py::dict& arguments) {
  const DesignPlan plan = ReadDesignRequest(ArgumentsOf(arguments));
  // PythonDesignPart's `first` and `count` index these points. A Latin hypercube is drawn from the
  // seed, so a drawn seed has to go into the later calls' arguments, or they would lay out other
  // points.
  return py::make_tuple(LayOutDesign(plan).points.size(), plan.runsPerPoint, plan.firstSeed);
}

py::bytes PythonDesignPart(const py::dict& arguments, std::int64_t first, std::int64_t count) {
  const DesignPlan plan = ReadDesignRequest(ArgumentsOf(arguments));
  const DesignLayout layout = LayOutDesign(plan);
  // The span owns nothing: its points live in `layout`, which must outlast the play below.
  const std::span<const DesignPoint> part = DesignPart(layout, first, count, "points");
  const auto heard = EngineProgress(py::none(), std::nullopt);  // Ctrl-C between blocks
  const std::string packed = Released([&] { return PackedTotals(PlayDesignPoints(plan, part, heard)); });
  return py::bytes(packed);
}

py::object PythonJoinedDesign(const py::dict& arguments, const py::list& parts) {
  const DesignPlan plan = ReadDesignRequest(ArgumentsOf(arguments));
  std::vector<BatchTotals> totals;
  for (const py::handle part : parts) {
    // Totals are appended in the list's order, which must be the points' order: parts of 3 and 2
    // points give points 0 to 2, then 3 and 4. The string_view borrows bytes that the list keeps
    // alive.
    const std::vector<BatchTotals> some = UnpackedTotals(part.cast<std::string_view>(), "parts");
    totals.insert(totals.end(), some.begin(), some.end());
  }
  const DesignFindings findings =
      Released([&] { return FindingsOf(plan, JoinedDesign(plan, std::move(totals), "parts")); });
  return PythonOfJson(DesignJson(plan, findings));
}

py::object PythonCompare(const py::dict& arguments, const py::handle& progress) {
  const CompareRequest request = ReadCompareRequest(ArgumentsOf(arguments));
  // The total is the runs of one scenario, not multiplied by the number of scenarios sharing those
  // seeds.
  const auto heard = EngineProgress(progress, request.runs);
  if (!request.more.empty()) {
    const std::vector<MixSet> scenarios = request.Scenarios();
    ScenarioComparison compared(static_cast<int>(scenarios.size()));
    Released([&] {
      // The callback runs with the GIL released, so it touches nothing but the C++ object
      // `compared`.
      PlayScenarios(
          request.Plan(), scenarios,
          [&compared](std::uint32_t, std::span<const FigureRow> rows) { compared.Add(rows); }, heard);
      return 0;
    });
    return PythonOfJson(CompareScenariosJson(compared, scenarios, request.firstSeed, request.confidence));
  }
  const ComparisonTotals totals =
      Released([&] { return PlayComparison(request.Plan(), request.a, request.b, heard); });
  return PythonOfJson(CompareJson(totals, request.firstSeed, request.confidence));
}

py::tuple PythonPlan(const py::dict& arguments, const py::handle& progress) {
  const ReplicationRequest request = ReadPlanRequest(ArgumentsOf(arguments));
  const auto heard = EngineProgress(progress, std::nullopt);
  const ReplicationPlan plan = Released([&] { return PlanReplications(request, heard); });
  const std::optional<std::string> notMet = PlanNotMetText(plan, request);
  // The second item is the text of what the plan did not meet, with parameters spelled Python's
  // way, or None where there is no such text.
  return py::make_tuple(PythonOfJson(PlanJson(plan, request)),
                        notMet ? py::object(py::str(SpellMentions(*notMet, PythonSpelling))) : py::none());
}

py::object PythonSummarize(const py::dict& arguments) {
  const std::vector<std::string> files = ReadSummaryRequest(ArgumentsOf(arguments));
  const auto heard = EngineProgress(py::none(), std::nullopt);  // Ctrl-C, every few thousand rows
  // The merge's hook has no argument but `heard` wants a count; no progress callable is set, so 0
  // serves.
  const MergedBatch batch = Released([&] { return MergeBatchCsvFiles(files, [&heard] { heard(0); }); });
  return PythonOfJson(BatchSummaryJson(batch.totals, batch.firstSeed, batch.mixes));
}

py::tuple PythonReadStudy(const py::handle& source) {
  if (py::isinstance<py::dict>(source)) {
    const py::dict given = py::reinterpret_borrow<py::dict>(source);
    // Reading checks the dict, but the values returned are taken from the dict itself and so stay
    // the caller's own Python objects.
    const StudyFile study = ReadStudy(ArgumentsOf(given));
    py::dict parameters;
    for (const auto& [key, value] : given) {
      const std::string name = py::str(key);
      if (name != kStudyFormatKey && name != kStudyNameKey) parameters[key] = value;
    }
    return py::make_tuple(std::string(study.kind->name), parameters);
  }
  const std::string text = py::cast<std::string>(source);
  StudyFile study;
  try {
    study = ReadStudyJson(text);
  } catch (const InputError& e) {
    // An error about a single key inside the file passes on unchanged; one about the file itself
    // is renamed below, keeping its kind.
    if (e.Parameter() != kStudyFileKey) throw;
    // The file as a whole is what study() was given.
    throw InputError("path_or_dict", e.ProblemWorded([](std::string_view key) { return std::string(key); }),
                     e.KindOf());
  }
  // The text has already been read without error. ordered_json keeps the keys in the file's order,
  // so the dict handed back has that order too.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::parse(text);
  parameters.erase(std::string(kStudyFormatKey));
  parameters.erase(std::string(kStudyNameKey));
  return py::make_tuple(std::string(study.kind->name), PythonOfJson(parameters));
}

std::string PythonStudyText(const std::string& name, const py::dict& arguments, const py::handle& firstSeed) {
  // None leaves the seed unset; a number that does not fit 32 unsigned bits makes the cast throw.
  const std::optional<std::uint32_t> seed =
      firstSeed.is_none() ? std::nullopt : std::optional(py::cast<std::uint32_t>(firstSeed));
  return StudyFileText(StudyKindNamed(name), ArgumentsOf(arguments), seed);
}

void RegisterPlanExceptions(py::module_& module) {
  // Python code can catch this by its own name or as a RuntimeError.
  py::register_exception<FigureWithoutValues>(module, "FigureWithoutValues", PyExc_RuntimeError);
}
