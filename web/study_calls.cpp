#include "web/study_calls.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <vector>

#include "platform/system_clock.h"
#include "request/batch_request.h"
#include "request/run_request.h"
#include "request/study_file.h"
#include "request/study_kinds.h"
#include "sim/headless_run.h"
#include "sim/mix_text.h"
#include "study/batch.h"
#include "study/block_schedule.h"
#include "study/input_error.h"
#include "study/json_text.h"
#include "study/run_report.h"
#include "web/block_rows.h"
#include "web/given_json.h"
#include "web/key_spelling.h"
#include "web/module_call.h"
#include "web/page_study.h"
#include "web/study_blocks.h"

namespace {

using Json = nlohmann::ordered_json;

// The study the page is folding, and its schedule.
struct FoldedStudy {
  std::unique_ptr<PageStudy> study;
  // Counted over the page's studies: a block names its study, so that a worker holding another
  // study's scenarios refuses it instead of playing them.
  std::int64_t number = 0;
  bool keep = false;  // asked for what the panel shows: the text, the plot, the histograms
  std::unique_ptr<StudyBlocks> blocks;
  bool playing = false;  // begun, and neither ended nor stopped: the module holds one study
  // What it was asked, for the file of the study once it has played.
  const StudyKind* kind = nullptr;
  Arguments arguments;
};

// The study that ended last with a result, as its file keeps it.
struct PlayedStudy {
  const StudyKind* kind = nullptr;
  Arguments arguments;
  std::uint32_t firstSeed = 0;
};

PlayedStudy& LastPlayed() {
  static PlayedStudy played;
  return played;
}

FoldedStudy& TheStudy() {
  static FoldedStudy study;
  return study;
}

// The scenarios a worker's module plays every block of one study with: given once a study
// (a design has hundreds, which took a worker longer to read for each block than to play it).
struct HeldScenarios {
  std::optional<std::int64_t> study;
  std::vector<MixSet> mixes;
};

HeldScenarios& TheScenarios() {
  static HeldScenarios held;
  return held;
}

FoldedStudy& StudyBegun() {
  if (!TheStudy().study) throw InputError("call", "needs a study begun with study_begin");
  return TheStudy();
}

// {"W": [40, 30, 20], ...}: a scenario's mixes as a block's request gives them to a worker.
Json MixesJson(const MixSet& mixes) {
  Json json = Json::object();
  for (Approach a : kApproaches)
    json[std::string(1, ApproachLetter(a))] = {mixes[a].Straight, mixes[a].Right, mixes[a].Exit};
  return json;
}

// A whole number of the request's that the module wrote itself (a block's number, an address).
std::int64_t WholeField(const GivenValue& request, const char* name) {
  const GivenValue& value = FieldOf(request, name);
  if (value.kind != GivenValue::Kind::Whole) {
    throw InputError(name,
                     fmt::format("must be a whole number, got {}", value.Given() ? value.shown : "none"),
                     InputError::Kind::Type);
  }
  return value.whole;
}

// The same, from `least` to `most`.
std::int64_t WholeFieldWithin(const GivenValue& request, const char* name, std::int64_t least,
                              std::int64_t most) {
  const std::int64_t value = WholeField(request, name);
  if (value < least || value > most)
    throw InputError(name, fmt::format("must be a whole number from {} to {}, got {}", least, most, value));
  return value;
}

// The study a request names; a batch where it names none.
const StudyKind& StudyAsked(const GivenValue& request) {
  const GivenValue& name = FieldOf(request, "study");
  return name.Given() ? StudyNamed({"study", name, Arguments::Syntax::Typed}) : StudyKinds().front();
}

}  // namespace

std::string RunCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(RunParameters(RunAsked::Figures));
  const SystemClock clock;  // a run without a seed takes the one START would take now
  const RunRequest run = ReadRunRequest(ArgumentsOfOptions(request, spelling), RunAsked::Figures, clock);
  return RunReportJson(*PlaySeededRun(run.mixes, run.seed, clock, run.stopAtFrame), run.seed);
}

std::string StudyBeginCall(const GivenValue& request, KeySpelling& spelling) {
  if (TheStudy().playing)
    throw InputError("study", "cannot begin while another study plays; wait for it to end or cancel it");
  const StudyKind& kind = StudyAsked(request);
  spelling = ScriptNames(kind.parameters());
  const bool keep = FieldOf(request, "keep").flag;
  Arguments arguments = ArgumentsOfOptions(request, spelling);
  std::unique_ptr<PageStudy> study = MakePageStudy(kind, arguments, keep);
  const std::optional<std::int64_t> total = study->TotalRuns();
  FoldedStudy& folded = TheStudy();
  const std::vector<MixSet> scenarios = study->Scenarios();
  Json scenariosJson = Json::array();
  for (const MixSet& mixes : scenarios) scenariosJson.push_back(MixesJson(mixes));
  Json reply{
      {"study", study->Name()},
      {"first_seed", study->FirstSeed()},
      {"threads", study->Threads()},
      {"total_runs", total ? Json(*total) : Json()},
      {"blocks_in_hand", kBlocksInHand},
      {"scenarios",
       {{"call", "scenarios"}, {"study", folded.number + 1}, {"scenarios", std::move(scenariosJson)}}}};
  folded.blocks.reset();  // before the study it refers to goes
  ++folded.number;
  folded.keep = keep;
  folded.kind = &kind;
  folded.arguments = std::move(arguments);
  folded.study = std::move(study);
  folded.blocks = std::make_unique<StudyBlocks>(*folded.study, static_cast<int>(scenarios.size()));
  folded.playing = true;
  return reply.dump();
}

std::string StudyBlockCall(const GivenValue& request, KeySpelling&) {
  FoldedStudy& folded = StudyBegun();
  const std::int64_t workers = WholeFieldWithin(request, "workers", 1, kMostThreads);
  const std::optional<StudyBlocks::Block> block = folded.blocks->Next(static_cast<int>(workers));
  if (!block) return Json{{"block", nullptr}, {"done", folded.blocks->Done()}}.dump();
  if (block->firstScenario) {
    return fmt::format(
        R"({{"block":{{"call":"totals","study":{},"block":{},"seed":{},"runs":{},"point":{},"points":{}}},"done":false}})",
        folded.number, block->number, block->firstSeed, block->seeds, *block->firstScenario,
        block->scenarios);
  }
  return fmt::format(
      R"({{"block":{{"call":"rows","study":{},"block":{},"seed":{},"runs":{}}},"done":false}})",
      folded.number, block->number, block->firstSeed, block->seeds);
}

std::string ScenariosCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(BatchParameters());
  const std::int64_t study = WholeField(request, "study");
  const GivenValue& scenarios = FieldOf(request, "scenarios");
  if (scenarios.kind != GivenValue::Kind::List || scenarios.items.empty()) {
    throw InputError("scenarios", "must be a list of mix sets, one at least", InputError::Kind::Type);
  }
  std::vector<MixSet> mixes;
  for (const GivenValue& scenario : scenarios.items) {
    Arguments arguments{Arguments::Syntax::Typed, {}};
    arguments.Set("runs", GivenValue::OfWhole(1))
        .Set("mixes", scenario);  // a batch's mixes, read as a batch reads them
    mixes.push_back(ReadBatchRequest(arguments).Plan().mixes);
  }
  HeldScenarios& held = TheScenarios();
  held.mixes = std::move(mixes);
  held.study = study;
  return Json{{"study", study}, {"scenarios", held.mixes.size()}}.dump();
}

namespace {

// The scenarios a block of `request`'s study is played with, which this module must hold.
const HeldScenarios& ScenariosOfStudy(const GivenValue& request) {
  const HeldScenarios& held = TheScenarios();
  const std::int64_t study = WholeField(request, "study");
  if (held.study != study) {
    throw InputError("study", held.study
                                  ? fmt::format("must be study {}, whose scenarios this module holds, got {}",
                                                *held.study, study)
                                  : fmt::format("has no scenarios in this module: give them with the "
                                                "scenarios call first, got {}",
                                                study));
  }
  return held;
}

// A block's seeds, read as a batch reads its seed and runs.
BatchPlan SeedsOfBlock(const GivenValue& request) {
  Arguments arguments{Arguments::Syntax::Typed, {}};
  arguments.Set("runs", FieldOf(request, "runs")).Set("seed", FieldOf(request, "seed"));
  return ReadBatchRequest(arguments).Plan();
}

}  // namespace

std::string RowsCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(BatchParameters());
  const HeldScenarios& held = ScenariosOfStudy(request);
  const BatchPlan plan = SeedsOfBlock(request);
  const double* rows = BlockRows(held.mixes, plan.firstSeed, plan.runs);
  if (rows == nullptr) throw std::bad_alloc();
  return Json{{"block", WholeField(request, "block")},
              {"runs", plan.runs},
              {"figures", kFigureCount},
              {"address", reinterpret_cast<std::uintptr_t>(rows)},
              {"numbers", held.mixes.size() * static_cast<std::size_t>(plan.runs) * kFigureCount}}
      .dump();
}

std::string TotalsCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = ScriptNames(BatchParameters());
  const HeldScenarios& held = ScenariosOfStudy(request);
  const BatchPlan plan = SeedsOfBlock(request);
  const auto scenarios = static_cast<std::int64_t>(held.mixes.size());
  const std::int64_t first = WholeFieldWithin(request, "point", 0, scenarios - 1);
  const std::int64_t points = WholeFieldWithin(request, "points", 1, scenarios - first);
  const double* totals = BlockTotals(
      std::span(held.mixes).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(points)),
      plan.firstSeed, plan.runs);
  if (totals == nullptr) throw std::bad_alloc();
  return Json{{"block", WholeField(request, "block")},
              {"runs", plan.runs},
              {"points", points},
              {"address", reinterpret_cast<std::uintptr_t>(totals)},
              {"numbers", static_cast<std::size_t>(points) * kTotalsNumbers}}
      .dump();
}

std::string FoldCall(const GivenValue& request, KeySpelling&) {
  FoldedStudy& folded = StudyBegun();
  const std::int64_t block = WholeField(request, "block"), numbers = WholeField(request, "numbers");
  const std::optional<std::size_t> expected = block >= 0 && block <= std::numeric_limits<int>::max()
                                                  ? folded.blocks->NumbersOf(static_cast<int>(block))
                                                  : std::nullopt;
  if (!expected) throw InputError("block", fmt::format("is no block out to be played, got {}", block));
  if (numbers < 0 || static_cast<std::size_t>(numbers) != *expected)
    throw InputError("numbers", fmt::format("of block {} must be {}, got {}", block, *expected, numbers));
  const auto* address =
      reinterpret_cast<const double*>(static_cast<std::uintptr_t>(WholeField(request, "address")));
  folded.blocks->Take(static_cast<int>(block), std::span<const double>(address, *expected));
  return Json{{"folded_runs", folded.blocks->RunsFolded()}}.dump();
}

std::string StudyStopCall(const GivenValue&, KeySpelling&) {
  TheStudy().playing = false;
  return "{}";
}

std::string StudyEndCall(const GivenValue&, KeySpelling&) {
  FoldedStudy& folded = StudyBegun();
  folded.playing = false;  // first: whatever it answers, or throws, the next study may begin
  const PageStudy& study = *folded.study;
  const std::optional<std::string> unmet = study.Unmet(ScriptSpelling);
  if (!study.HasResult()) return Json{{"study", study.Name()}, {"result", nullptr}, {"unmet", *unmet}}.dump();
  std::string result = JsonText(study.Report());
  LastPlayed() = {folded.kind, folded.arguments, study.FirstSeed()};
  // The result's text goes in twice as it is, as the object and as the line, not through a
  // Json of the reply: copying and writing a design's megabytes again took longer than its fold.
  const Json others{{"text", folded.keep ? Json(study.ReportText()) : Json()},  // what only the panel shows
                    {"has_csv", study.HasCsv()},
                    {"drawing", study.Drawing()},
                    {"runs_text", study.RunsText()},
                    {"plot", folded.keep ? study.Plot() : Json()},
                    {"histograms", study.Histograms()},
                    {"unmet", unmet ? Json(*unmet) : Json()}};
  const std::string rest = others.dump();
  std::string reply = Json{{"study", study.Name()}}.dump();
  reply.pop_back();
  reply.reserve(reply.size() + result.size() * 5 / 2 + rest.size() + 64);  // the line's quotes escaped
  reply += R"(,"result":)";
  reply += result;
  reply += R"(,"result_json":)";
  result += '\n';
  AppendJsonString(reply, result);
  reply += ',';
  reply.append(rest, 1);
  return reply;
}

std::string WindowMixesReply(const GivenValue& request, KeySpelling& spelling, const MixSet& editors) {
  const StudyKind& study = StudyAsked(request);
  spelling = ScriptNames(study.parameters());
  Json mixes = Json::object();
  for (const auto& [approach, mix] : WindowMixesFor(study, ArgumentsOfOptions(request, spelling), editors))
    mixes[std::string(1, ApproachLetter(approach))] = MixText(mix);
  Json reply = Json::object();
  if (!mixes.empty()) reply = {{"name", ScriptSpelling(study.windowMixesKey)}, {"mixes", std::move(mixes)}};
  return reply.dump();
}

std::string StudyFileCall(const GivenValue&, KeySpelling&) {
  const PlayedStudy& played = LastPlayed();
  if (!played.kind) throw InputError("call", "has no study played to save; play one first");
  return Json{{"study", played.kind->name},
              {"first_seed", played.firstSeed},
              {"text", StudyFileText(*played.kind, played.arguments, played.firstSeed)}}
      .dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string StudyCsvCall(const GivenValue&, KeySpelling&) {
  const std::optional<std::string> csv = StudyBegun().study->Csv();
  if (!csv) throw InputError("call", "has no CSV for this study");
  return Json{{"csv", *csv}}.dump();
}
