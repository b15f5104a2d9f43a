// The study's side of the module: a run's report and the batch's rows, totals and
// histograms, for the page's script API and its study panel. Workers play blocks of runs with
// vok_batch_rows; the page folds the blocks, in seed order, with vok_batch_add.
#include <emscripten.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "sim/frame_progress.h"
#include "sim/headless_run.h"
#include "study/argument_readers.h"
#include "study/batch.h"
#include "study/batch_report.h"
#include "study/histogram_counts.h"
#include "study/run_report.h"
#include "web/browser_clock.h"
#include "web/exported_text.h"

namespace {

// "W=40/30/20 S=..." as --mix arguments; approaches left out keep the default mix.
Reading<MixSet> ReadMixes(const char* text) {
  std::vector<std::string> arguments;
  for (std::string_view part : Split(text == nullptr ? "" : text, ' ')) {
    if (!part.empty()) arguments.emplace_back(part);
  }
  return ReadMixSet(arguments);
}

std::string ErrorJson(const std::string& problem) {
  return nlohmann::ordered_json{{"error", problem}}.dump();
}

// The batch the page is folding.
struct FoldedBatch {
  std::uint32_t firstSeed = 0;
  MixSet mixes;
  BatchTotals totals;
  HistogramCounts histograms;
};

FoldedBatch& TheBatch() {
  static FoldedBatch batch;
  return batch;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vok_read_mix(const char* text) {
  return ExportedText(ReadApproachMix(text == nullptr ? "" : text).problem);
}

EMSCRIPTEN_KEEPALIVE const char* vok_run_json(std::uint32_t seed, const char* mixes, int stopAtFrame) {
  const Reading<MixSet> read = ReadMixes(mixes);
  if (!read.value) return ExportedText(ErrorJson("mixes: " + read.problem));
  if (stopAtFrame < 0 || stopAtFrame > kFrameCount) {
    return ExportedText(ErrorJson("stopAtFrame: expected a frame from 1 to 2000, or none"));
  }
  const BrowserClock clock;
  const auto state =
      PlaySeededRun(*read.value, seed, clock, stopAtFrame > 0 ? std::optional(stopAtFrame) : std::nullopt);
  return ExportedText(RunReportJson(*state, seed));
}

EMSCRIPTEN_KEEPALIVE int vok_figure_count() { return kFigureCount; }

EMSCRIPTEN_KEEPALIVE const double* vok_batch_rows(std::uint32_t firstSeed, int count, const char* mixes) {
  static std::vector<FigureRow> rows;
  const Reading<MixSet> read = ReadMixes(mixes);
  rows.clear();
  if (!read.value || count <= 0) return nullptr;
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    rows.push_back(FiguresOfRun(*read.value, firstSeed + static_cast<std::uint32_t>(i)));
  return rows.front().data();
}

EMSCRIPTEN_KEEPALIVE const char* vok_batch_begin(std::uint32_t firstSeed, const char* mixes) {
  const Reading<MixSet> read = ReadMixes(mixes);
  if (!read.value) return ExportedText("mixes: " + read.problem);
  TheBatch() = FoldedBatch{firstSeed, *read.value, {}, {}};
  return ExportedText("");
}

// Histograms cost more to count than the totals: a script that wants only the summary
// leaves them out.
EMSCRIPTEN_KEEPALIVE void vok_batch_add(const double* rows, int count, int withHistograms) {
  if (rows == nullptr || count <= 0) return;
  const std::span<const FigureRow> block(reinterpret_cast<const FigureRow*>(rows),
                                         static_cast<std::size_t>(count));
  TheBatch().totals.Add(block);
  if (withHistograms != 0) TheBatch().histograms.Add(block);
}

EMSCRIPTEN_KEEPALIVE const char* vok_batch_json() {
  const FoldedBatch& batch = TheBatch();
  return ExportedText(BatchSummaryJson(batch.totals, batch.firstSeed, batch.mixes).dump());
}

EMSCRIPTEN_KEEPALIVE const char* vok_batch_histograms_json() {
  nlohmann::ordered_json histograms = nlohmann::ordered_json::array();
  for (int index : PlottedFigures()) {
    const Figure& figure = Figures()[static_cast<std::size_t>(index)];
    nlohmann::ordered_json counts = nlohmann::ordered_json::array();
    for (const auto& [value, runs] : TheBatch().histograms.Of(index)) counts.push_back({value, runs});
    histograms.push_back(
        {{"name", figure.name}, {"unit", figure.unit}, {"whole", figure.whole}, {"counts", counts}});
  }
  return ExportedText(histograms.dump());
}

}  // extern "C"
