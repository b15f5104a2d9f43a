#include "web/study_calls.h"

#include <cstdint>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "request/batch_request.h"
#include "request/run_request.h"
#include "sim/headless_run.h"
#include "study/input_error.h"
#include "study/run_report.h"
#include "web/block_rows.h"
#include "web/browser_clock.h"
#include "web/given_json.h"
#include "web/key_spelling.h"
#include "web/module_call.h"
#include "web/page_study.h"

namespace {

using Json = nlohmann::ordered_json;

// The study the page is folding, and the seeds it has folded.
struct FoldedStudy {
  std::unique_ptr<PageStudy> study;
  std::int64_t seedsFolded = 0;
  std::size_t scenarios = 1;
};

FoldedStudy& TheStudy() {
  static FoldedStudy study;
  return study;
}

PageStudy& StudyBegun() {
  if (!TheStudy().study) throw InputError("call", "needs a study begun with study_begin");
  return *TheStudy().study;
}

// {"W": [40, 30, 20], ...}: the mixes as a block's options give them back.
Json MixesJson(const MixSet& mixes) {
  Json json = Json::object();
  for (Approach a : kApproaches)
    json[std::string(1, ApproachLetter(a))] = {mixes[a].Straight, mixes[a].Right, mixes[a].Exit};
  return json;
}

}  // namespace

std::string RunCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(RunParameters(RunAsked::Figures));
  const BrowserClock clock;
  const RunRequest run = ReadRunRequest(ArgumentsOfOptions(request, spelling), RunAsked::Figures, clock);
  return RunReportJson(*PlaySeededRun(run.mixes, run.seed, clock, run.stopAtFrame), run.seed);
}

std::string StudyBeginCall(const GivenValue& request, KeySpelling& spelling) {
  const std::string name = FieldOf(request, "study").Given() ? FieldOf(request, "study").text : "batch";
  spelling = ScriptNames(StudyParameters(name));
  std::unique_ptr<PageStudy> study =
      MakePageStudy(name, ArgumentsOfOptions(request, spelling), FieldOf(request, "keep").flag);
  Json scenarios = Json::array();
  for (const MixSet& mixes : study->Scenarios()) scenarios.push_back(MixesJson(mixes));
  const std::optional<std::int64_t> total = study->TotalRuns();
  Json reply{{"study", study->Name()},
             {"first_seed", study->FirstSeed()},
             {"threads", study->Threads()},
             {"scenarios", std::move(scenarios)},
             {"total_runs", total ? Json(*total) : Json()}};
  TheStudy() = FoldedStudy{std::move(study), 0, reply["scenarios"].size()};
  return reply.dump();
}

std::string RowsCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(BatchParameters());
  const BatchPlan plan = ReadBatchRequest(ArgumentsOfOptions(request, spelling)).Plan();
  const double* rows = BlockRows(plan);
  if (rows == nullptr) throw std::bad_alloc();
  return Json{
      {"address", reinterpret_cast<std::uintptr_t>(rows)}, {"runs", plan.runs}, {"figures", kFigureCount}}
      .dump();
}

std::string FoldCall(const GivenValue& request, KeySpelling&) {
  FoldedStudy& folded = TheStudy();
  PageStudy& study = StudyBegun();
  const auto seeds = static_cast<std::size_t>(FieldOf(request, "runs").whole);
  const auto* rows =
      reinterpret_cast<const FigureRow*>(static_cast<std::uintptr_t>(FieldOf(request, "address").whole));
  study.Add(std::span<const FigureRow>(rows, seeds * folded.scenarios));
  folded.seedsFolded += static_cast<std::int64_t>(seeds);
  return Json{{"folded", folded.seedsFolded}}.dump();
}

std::string StudyNextCall(const GivenValue&, KeySpelling&) {
  FoldedStudy& folded = TheStudy();
  const std::optional<int> seeds = StudyBegun().NextSeeds();
  if (!seeds) return Json::object().dump();
  return Json{{"first_seed", folded.study->FirstSeed() + static_cast<std::uint32_t>(folded.seedsFolded)},
              {"runs", *seeds - folded.seedsFolded}}
      .dump();
}

std::string StudyEndCall(const GivenValue&, KeySpelling&) {
  const PageStudy& study = StudyBegun();
  const Json result = study.Report();
  const std::optional<std::string> notMet = study.NotMet();
  return Json{{"study", study.Name()},
              {"result", result},
              {"result_json", result.dump() + "\n"},
              {"text", study.ReportText()},
              {"has_csv", study.HasCsv()},
              {"plot", study.Plot()},
              {"histograms", study.Histograms()},
              {"not_met", notMet ? Json(SpellMentions(*notMet, ScriptSpelling)) : Json()}}
      .dump();
}

std::string StudyCsvCall(const GivenValue&, KeySpelling&) {
  const std::optional<std::string> csv = StudyBegun().Csv();
  if (!csv) throw InputError("call", "has no CSV for this study");
  return Json{{"csv", *csv}}.dump();
}
