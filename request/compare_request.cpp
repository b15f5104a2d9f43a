#include "request/compare_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "request/confidence_reading.h"
#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/value_reading.h"
#include "study/batch_report.h"
#include "study/input_error.h"
#include "study/study_limits.h"

namespace {

// "B2:W=60/20/13": W's mix in scenario B2, as the command line names a further scenario.
std::optional<std::pair<int, std::string>> NumberedScenario(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (text.size() < 3 || text[0] != 'B' || colon == std::string::npos || colon < 2) return std::nullopt;
  int number = 0;
  for (std::size_t i = 1; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9' || number > kMostScenariosB) return std::nullopt;
    number = number * 10 + (text[i] - '0');
  }
  return std::pair{number, text.substr(colon + 1)};
}

// Where values are text: W's mix of B1 as "W=60/20/13" or "B1:W=60/20/13", of B2 as "B2:W=...".
std::vector<MixSet> ReadNumberedScenarios(const GivenParameter& given) {
  std::vector<std::vector<GivenValue>> texts;
  for (const GivenParameter& item : ReadItems(given, "mixes such as W=40/30/20")) {
    const std::string text = ReadText(item, "a mix such as W=40/30/20");
    const auto numbered = NumberedScenario(text);
    const int number = numbered ? numbered->first : 1;
    if (number < 1 || number > kMostScenariosB)
      RefuseValue(item, fmt::format("must name a scenario B1 to B{}", kMostScenariosB));
    if (texts.size() < static_cast<std::size_t>(number)) texts.resize(static_cast<std::size_t>(number));
    texts[static_cast<std::size_t>(number - 1)].push_back(
        GivenValue::OfText(numbered ? numbered->second : text));
  }
  std::vector<MixSet> scenarios;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty())
      throw InputError(given.key,
                       fmt::format("names B{} but no B{}: number the scenarios B from B1 on without a gap",
                                   texts.size(), i + 1));
    const GivenValue list = GivenValue::OfList(texts[i], given.value.shown, "list");
    scenarios.push_back(ReadMixes({given.key, list, Arguments::Syntax::Text}).mixes);
  }
  return scenarios;
}

// Typed values: one scenario's map, or a list of them, each a map or a text of its approaches
// joined by commas ("W=60/20/13,N=50/20/13").
std::vector<MixSet> ReadListedScenarios(const GivenParameter& given) {
  if (given.value.items.empty()) RefuseValue(given, "must hold at least one scenario");
  if (given.value.items.size() > static_cast<std::size_t>(kMostScenariosB))
    RefuseValue(given, fmt::format("must hold at most {} scenarios", kMostScenariosB));
  std::vector<MixSet> scenarios;
  for (const GivenValue& item : given.value.items) {
    const GivenParameter scenario = given.Item(item, given.key);
    if (item.kind != GivenValue::Kind::Text) {
      scenarios.push_back(ReadMixes(scenario).mixes);
      continue;
    }
    std::vector<GivenValue> approaches;
    for (std::size_t start = 0; start <= item.text.size();) {
      const std::size_t comma = std::min(item.text.find(',', start), item.text.size());
      approaches.push_back(GivenValue::OfText(item.text.substr(start, comma - start)));
      start = comma + 1;
    }
    const GivenValue list = GivenValue::OfList(approaches, item.shown, item.typeName);
    scenarios.push_back(ReadMixes({given.key, list, Arguments::Syntax::Text}).mixes);
  }
  return scenarios;
}

std::vector<MixSet> ReadScenariosB(const GivenParameter& given) {
  if (!given.Given()) return {DefaultMixSet()};
  if (given.syntax == Arguments::Syntax::Text) return ReadNumberedScenarios(given);
  if (given.value.kind == GivenValue::Kind::List) return ReadListedScenarios(given);
  return {ReadMixes(given).mixes};
}

}  // namespace

std::vector<MixSet> CompareRequest::Scenarios() const {
  std::vector<MixSet> scenarios{a, b};
  scenarios.insert(scenarios.end(), more.begin(), more.end());
  return scenarios;
}

const Parameters& CompareParameters() {
  static const Parameters parameters{
      MixesParameter("a", "Scenario A: the mix of each approach named, STRAIGHT/RIGHT/EXIT in whole percent"),
      MixesParameter("b",
                     fmt::format("Scenario B, as A; it must differ from A. Up to {} scenarios B, each tested "
                                 "against A and the others, where B2:W=60/20/13 names W's mix in B2",
                                 kMostScenariosB)),
      {"runs", fmt::format("Runs of each scenario, {} to {}", kLeastComparedRuns, kMostRuns),
       std::to_string(kDefaultComparedRuns)},
      FirstSeedParameter("Seed of the first run; run i of both scenarios has seed + i"),
      {"confidence", "Confidence level of the intervals and tests, above 0 and below 1",
       fmt::format("{}", kDefaultConfidence)},
      ThreadsParameter()};
  return parameters;
}

CompareRequest ReadCompareRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, CompareParameters(), "compare");
  CompareRequest request;
  const GivenParameter a = ParameterOf(arguments, "a"), b = ParameterOf(arguments, "b");
  request.a = ReadMixes(a).mixes;
  std::vector<MixSet> scenarios = ReadScenariosB(b);
  request.b = scenarios.front();
  request.more.assign(scenarios.begin() + 1, scenarios.end());
  const GivenParameter runs = ParameterOf(arguments, "runs");
  request.runs =
      runs.Given() ? static_cast<int>(ReadWhole(runs, kLeastComparedRuns, kMostRuns)) : kDefaultComparedRuns;
  request.confidence = ReadConfidence(ParameterOf(arguments, "confidence"));
  // With several, a B the same as A is a check that the tests find nothing there.
  if (request.more.empty() && request.a == request.b) {
    throw InputError(
        b.Given() || !a.Given() ? "b" : "a",
        fmt::format("must differ from {}: both are {}, so every difference would be 0; give {} "
                    "such as W=60/20/13",
                    MentionOf(b.Given() || !a.Given() ? "a" : "b"), MixesText(request.a), MentionOf("b")));
  }
  request.threads = ReadThreads(ParameterOf(arguments, "threads"));
  request.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), request.runs);
  return request;
}
