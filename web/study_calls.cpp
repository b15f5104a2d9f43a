#include "web/study_calls.h"

#include <cstdint>
#include <new>
#include <nlohmann/json.hpp>
#include <span>

#include "request/batch_request.h"
#include "request/run_request.h"
#include "sim/headless_run.h"
#include "study/batch_report.h"
#include "study/histogram_counts.h"
#include "study/histogram_json.h"
#include "study/run_report.h"
#include "web/block_rows.h"
#include "web/browser_clock.h"
#include "web/given_json.h"
#include "web/module_call.h"

namespace {

using Json = nlohmann::ordered_json;

// The batch the page is folding.
struct FoldedBatch {
  BatchPlan plan;
  bool withHistograms = false;
  BatchTotals totals;
  HistogramCounts histograms;
};

FoldedBatch& TheBatch() {
  static FoldedBatch batch;
  return batch;
}

BatchPlan ReadPlan(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(BatchParameters());
  return ReadBatchRequest(ArgumentsOfOptions(request, spelling)).Plan();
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

std::string BatchBeginCall(const GivenValue& request, KeySpelling& spelling) {
  const BatchPlan plan = ReadPlan(request, spelling);
  TheBatch() = FoldedBatch{plan, FieldOf(request, "histograms").flag, {}, {}};
  return Json{{"runs", plan.runs},
              {"first_seed", plan.firstSeed},
              {"threads", plan.threads},
              {"mixes", MixesJson(plan.mixes)}}
      .dump();
}

std::string RowsCall(const GivenValue& request, KeySpelling& spelling) {
  const BatchPlan plan = ReadPlan(request, spelling);
  const double* rows = BlockRows(plan);
  if (rows == nullptr) throw std::bad_alloc();
  return Json{
      {"address", reinterpret_cast<std::uintptr_t>(rows)}, {"runs", plan.runs}, {"figures", kFigureCount}}
      .dump();
}

std::string FoldCall(const GivenValue& request, KeySpelling&) {
  const auto* rows =
      reinterpret_cast<const FigureRow*>(static_cast<std::uintptr_t>(FieldOf(request, "address").whole));
  const std::span<const FigureRow> block(rows, static_cast<std::size_t>(FieldOf(request, "runs").whole));
  FoldedBatch& batch = TheBatch();
  batch.totals.Add(block);
  if (batch.withHistograms) batch.histograms.Add(block);
  return Json{{"folded", batch.totals.runs}}.dump();
}

std::string BatchEndCall(const GivenValue&, KeySpelling&) {
  const FoldedBatch& batch = TheBatch();
  return Json{{"summary", BatchSummaryJson(batch.totals, batch.plan.firstSeed, batch.plan.mixes)},
              {"histograms", batch.withHistograms ? HistogramsJson(batch.histograms) : Json()}}
      .dump();
}
