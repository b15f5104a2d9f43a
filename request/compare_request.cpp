/*
 * Reads the arguments of a comparison into a CompareRequest, refusing what cannot be compared.
 * Scenario A goes straight to ReadMixes, while ReadScenariosB first sorts out whether B is one
 * scenario or several and ReadScenario splits a text into its approaches. The first B becomes `b`
 * and the others `more`; Scenarios() puts them back in one row behind A. Runs are read before the
 * seed, because reading the seed needs their number.
 */
#include "request/compare_request.h"

#include <fmt/format.h>

#include <algorithm>

#include "request/confidence_reading.h"
#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/value_reading.h"
#include "study/batch_report.h"
#include "study/input_error.h"
#include "study/study_limits.h"

namespace {

// What one scenario B holds, for messages: its approaches' mixes, apart by commas.
constexpr const char* kScenarioForm = "mixes such as W=60/20/13,S=50/20/10";

// One scenario B: a map of its approaches, or a text of their mixes apart by commas or spaces
// ("W=60/20/13,S=50/20/10": one --b, or a field's words as the page hands them over).
MixesReading ReadScenario(const GivenParameter& scenario) {
  if (scenario.value.kind != GivenValue::Kind::Text) {
    MixesReading reading = ReadMixes(scenario);
    // Without this check an empty map would pass as a scenario that names no approach.
    if (reading.named.empty())
      RefuseValue(scenario, fmt::format("holds an empty scenario: give {}", kScenarioForm));
    return reading;
  }
  const std::string& text = scenario.value.text;
  std::vector<GivenValue> approaches;
  for (std::size_t start = 0; start < text.size();) {
    // The min matters at the last piece: npos + 1 would wrap to 0 and the loop would not end. In
    // "W=60/20/13, S=50/20/10" the pieces end at 10, 11 and 22; the empty one between comma and
    // space is dropped, and start = 23 ends the loop.
    const std::size_t end = std::min(text.find_first_of(kScenarioSeparators, start), text.size());
    if (end > start) approaches.push_back(GivenValue::OfText(text.substr(start, end - start)));
    start = end + 1;
  }
  // A text of nothing but separators, such as " , ", also ends up here.
  if (approaches.empty())
    RefuseValue(scenario, fmt::format("holds an empty scenario: give {}", kScenarioForm));
  // The list keeps the original text's `shown` and `typeName`, so messages quote what the user
  // wrote. Its syntax is Text even for a typed request, since the pieces are texts to be parsed.
  const GivenValue list = GivenValue::OfList(approaches, scenario.value.shown, scenario.value.typeName);
  return ReadMixes({scenario.key, list, Arguments::Syntax::Text});
}

}  // namespace

std::vector<MixesReading> ReadScenariosB(const GivenParameter& given) {
  // One reading that names no approach, so that callers can rely on front().
  if (!given.Given()) return {MixesReading{}};
  // A typed map or text is a single scenario and must not be taken for a list of them.
  if (given.syntax == Arguments::Syntax::Typed && given.value.kind != GivenValue::Kind::List)
    return {ReadScenario(given)};
  const std::vector<GivenParameter> items = ReadItems(given, kScenarioForm);
  if (items.empty()) RefuseValue(given, "must hold at least one scenario");
  if (items.size() > static_cast<std::size_t>(kMostScenariosB))
    RefuseValue(given, fmt::format("must hold at most {} scenarios", kMostScenariosB));
  std::vector<MixesReading> scenarios;
  for (const GivenParameter& item : items) scenarios.push_back(ReadScenario(item));
  return scenarios;
}

std::vector<MixSet> CompareRequest::Scenarios() const {
  // Index 0 is A and index 1 the first B: with two in `more` there are four scenarios.
  std::vector<MixSet> scenarios{a, b};
  scenarios.insert(scenarios.end(), more.begin(), more.end());
  return scenarios;
}

const Parameters& CompareParameters() {
  // Built once, at the first call, and kept until the program ends, so the reference stays valid.
  // A key read below but not listed here would be refused as unknown.
  static const Parameters parameters{
      MixesParameter("a", "Scenario A: the mix of each approach named, STRAIGHT/RIGHT/EXIT in whole percent"),
      MixesParameter("b",
                     fmt::format("Scenario B, as A, its approaches apart by commas (W=60/20/13,S=50/20/10); "
                                 "it must differ from A. Given again, a further scenario B, up to {}, "
                                 "each tested against A and the others",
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
  const std::vector<MixesReading> scenarios = ReadScenariosB(b);
  // ReadScenariosB returns at least one scenario or refuses, so front() exists.
  request.b = scenarios.front().mixes;
  for (std::size_t i = 1; i < scenarios.size(); ++i) request.more.push_back(scenarios[i].mixes);
  const GivenParameter runs = ParameterOf(arguments, "runs");
  request.runs =
      runs.Given() ? static_cast<int>(ReadWhole(runs, kLeastComparedRuns, kMostRuns)) : kDefaultComparedRuns;
  request.confidence = ReadConfidence(ParameterOf(arguments, "confidence"));
  // With several, a B the same as A is a check that the tests find nothing there.
  if (request.more.empty() && request.a == request.b) {
    // The blame falls on `b`, unless `a` alone was given: an `a` equal to the default mixes with
    // no `b` is reported as `a`, which must differ from `b`.
    throw InputError(
        b.Given() || !a.Given() ? "b" : "a",
        fmt::format("must differ from {}: both are {}, so every difference would be 0; give {} "
                    "such as W=60/20/13",
                    MentionOf(b.Given() || !a.Given() ? "a" : "b"), MixesText(request.a), MentionOf("b")));
  }
  request.threads = ReadThreads(ParameterOf(arguments, "threads"));
  // Run i has seed + i, so the last seed depends on the runs read above.
  request.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), request.runs);
  return request;
}
