/*
 * Reads two scenarios and the settings they share into one request, and refuses a pair that could
 * show no difference. Both mixes start from the same default, so at least one must be given.
 * Plan() carries scenario A's mixes; the comparison receives A and B beside it.
 */
#include "request/compare_request.h"

#include <fmt/format.h>

#include "request/confidence_reading.h"
#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/value_reading.h"
#include "study/batch_report.h"
#include "study/input_error.h"
#include "study/study_limits.h"

const Parameters& CompareParameters() {
  static const Parameters parameters{
      MixesParameter("a", "Scenario A: the mix of each approach named, STRAIGHT/RIGHT/EXIT in whole percent"),
      MixesParameter("b", "Scenario B, as A; it must differ from A"),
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
  request.b = ReadMixes(b).mixes;
  const GivenParameter runs = ParameterOf(arguments, "runs");
  request.runs =
      runs.Given() ? static_cast<int>(ReadWhole(runs, kLeastComparedRuns, kMostRuns)) : kDefaultComparedRuns;
  request.confidence = ReadConfidence(ParameterOf(arguments, "confidence"));
  // The mixes are compared as values, so a default written out equals one left out. The error is
  // put on "b", except when A alone was given: then the user wrote just "a", and that is named.
  // The advice at the end proposes a value for B in either case.
  if (request.a == request.b) {
    throw InputError(
        b.Given() || !a.Given() ? "b" : "a",
        fmt::format("must differ from {}: both are {}, so every difference would be 0; give {} "
                    "such as W=60/20/13",
                    MentionOf(b.Given() || !a.Given() ? "a" : "b"), MixesText(request.a), MentionOf("b")));
  }
  request.threads = ReadThreads(ParameterOf(arguments, "threads"));
  // The seed comes after `runs`, because the number of runs decides which first seeds fit.
  request.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), request.runs);
  return request;
}
