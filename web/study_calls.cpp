#include "web/study_calls.h"

#include <cstdint>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "request/batch_request.h"
#include "request/run_request.h"
#include "request/study_kinds.h"
#include "sim/headless_run.h"
#include "sim/mix_text.h"
#include "study/input_error.h"
#include "study/run_report.h"
#include "web/block_rows.h"
#include "web/browser_clock.h"
#include "web/given_json.h"
#include "web/module_call.h"
#include "web/page_study.h"
#include "web/the_page.h"

namespace {

using Json = nlohmann::ordered_json;

// The study the page is folding, and the seeds it has folded.
struct FoldedStudy {
  std::unique_ptr<PageStudy> study;
  std::int64_t seedsFolded = 0;
  std::size_t scenarios = 1;
  bool running = false;  // begun, and neither ended nor cancelled: the module holds one study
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

// The study a request names; a batch where it names none.
const StudyKind& StudyAsked(const GivenValue& request) {
  const GivenValue& name = FieldOf(request, "study");
  return name.Given() ? StudyNamed({"study", name, Arguments::Syntax::Typed}) : StudyKinds().front();
}

}  // namespace

std::string RunCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(RunParameters(RunAsked::Figures));
  const BrowserClock clock;
  const RunRequest run = ReadRunRequest(ArgumentsOfOptions(request, spelling), RunAsked::Figures, clock);
  return RunReportJson(*PlaySeededRun(run.mixes, run.seed, clock, run.stopAtFrame), run.seed);
}

std::string StudyBeginCall(const GivenValue& request, KeySpelling& spelling) {
  if (TheStudy().running)
    throw InputError("study", "cannot begin while another study runs; wait for it to end or cancel it");
  const StudyKind& kind = StudyAsked(request);
  spelling = ScriptNames(kind.parameters());
  std::unique_ptr<PageStudy> study =
      MakePageStudy(kind, ArgumentsOfOptions(request, spelling), FieldOf(request, "keep").flag);
  Json scenarios = Json::array();
  for (const MixSet& mixes : study->Scenarios()) scenarios.push_back(MixesJson(mixes));
  const std::optional<std::int64_t> total = study->TotalRuns();
  Json reply{{"study", study->Name()},
             {"first_seed", study->FirstSeed()},
             {"threads", study->Threads()},
             {"scenarios", std::move(scenarios)},
             {"total_runs", total ? Json(*total) : Json()}};
  TheStudy() = FoldedStudy{std::move(study), 0, reply["scenarios"].size(), true};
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
  TheStudy().running = false;
  const std::optional<std::string> unmet = study.Unmet(ScriptSpelling);
  if (!study.HasResult()) return Json{{"study", study.Name()}, {"result", nullptr}, {"unmet", *unmet}}.dump();
  const Json result = study.Report();
  return Json{{"study", study.Name()},
              {"result", result},
              {"result_json", result.dump() + "\n"},
              {"text", study.ReportText()},
              {"has_csv", study.HasCsv()},
              {"plot", study.Plot()},
              {"histograms", study.Histograms()},
              {"unmet", unmet ? Json(*unmet) : Json()}}
      .dump();
}

std::string StudyCancelCall(const GivenValue&, KeySpelling&) {
  TheStudy().running = false;
  return Json::object().dump();
}

std::string WindowMixesCall(const GivenValue& request, KeySpelling& spelling) {
  const StudyKind& study = StudyAsked(request);
  spelling = ScriptNames(study.parameters());
  Json mixes = Json::object();
  for (const auto& [approach, mix] :
       WindowMixesFor(study, ArgumentsOfOptions(request, spelling), MixesOfEditors()))
    mixes[std::string(1, ApproachLetter(approach))] = MixText(mix);
  Json reply = Json::object();
  if (!mixes.empty()) reply = {{"name", ScriptSpelling(study.windowMixesKey)}, {"mixes", std::move(mixes)}};
  return reply.dump();
}

std::string StudyCsvCall(const GivenValue&, KeySpelling&) {
  const std::optional<std::string> csv = StudyBegun().Csv();
  if (!csv) throw InputError("call", "has no CSV for this study");
  return Json{{"csv", *csv}}.dump();
}
