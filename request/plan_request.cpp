/*
 * Turns a plan's arguments into a ReplicationRequest: the figures to aim at, one target width, the
 * confidence, the limits on runs and the batch to play. Keys are checked against PlanParameters
 * first, then each value as it is read, so the first bad one ends the reading with an InputError.
 * The seed comes last because its range depends on the most runs.
 */
#include "request/plan_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "request/confidence_reading.h"
#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/value_reading.h"
#include "study/figures.h"
#include "study/input_error.h"
#include "study/study_limits.h"

namespace {

// Figure indices in the order named, each named once (a second time would aim at it twice); by default every
// capacity and access figure.
std::vector<int> ReadFigures(const GivenParameter& given) {
  if (!given.Given()) return {CapacityAndAccessFigures().begin(), CapacityAndAccessFigures().end()};
  // A lone text is wrapped as a list of one, so "W_capacity" and a list of names go through the
  // same checks below.
  const std::vector<GivenParameter> names =
      given.value.kind == GivenValue::Kind::Text ? std::vector{given} : ReadItems(given, "figures' names");
  // An empty list is refused, not taken as the default: only an absent value means every capacity
  // and access figure.
  if (names.empty()) RefuseValue(given, "must name at least one figure");
  std::vector<int> figures;
  for (const GivenParameter& name : names) {
    const std::optional<int> figure = FigureIndex(ReadText(name, "a figure's name such as W_capacity"));
    if (!figure) RefuseValue(name, "must name figures such as W_capacity");
    if (std::find(figures.begin(), figures.end(), *figure) != figures.end())
      RefuseValue(name, "must name each figure once");
    figures.push_back(*figure);
  }
  return figures;
}

void ReadTarget(const Arguments& arguments, ReplicationRequest& request) {
  const GivenParameter halfWidth = ParameterOf(arguments, "half_width"),
                       relative = ParameterOf(arguments, "relative");
  // True when both are given and when neither is; past this check exactly one of the two fields is
  // set and the other keeps its initial value.
  if (halfWidth.Given() == relative.Given()) {
    throw InputError(
        "half_width",
        fmt::format("give the target as {} (in the figure's unit) or as {} (in percent of "
                    "its mean){}",
                    MentionOf("half_width"), MentionOf("relative"), halfWidth.Given() ? ", not both" : ""));
  }
  if (halfWidth.Given()) request.halfWidth = ReadReal(halfWidth, 0, std::numeric_limits<double>::max(), true);
  if (relative.Given()) request.relative = ReadReal(relative, 0, kMostRelativePercent, true);
}

// The default is returned as it is; only a given number is held to the range, whose upper end fits
// an int, so the cast loses nothing.
int ReadRuns(const Arguments& arguments, const char* key, int byDefault) {
  const GivenParameter runs = ParameterOf(arguments, key);
  return runs.Given() ? static_cast<int>(ReadWhole(runs, kLeastPlannedRuns, kMostRuns)) : byDefault;
}

}  // namespace

const Parameters& PlanParameters() {
  // The "none" defaults keep RequireGiven from demanding both half_width and relative; ReadTarget
  // demands exactly one.
  static const Parameters parameters{
      {"figures", "The figures to aim at, by their names", "every capacity and access-space figure"},
      {"half_width",
       "The widest half-width allowed, in the figure's unit; this or " + MentionOf("relative") +
           " is required",
       "none"},
      {"relative",
       "The widest half-width allowed, in percent of the figure's mean (above 0, at most 100); this or " +
           MentionOf("half_width") + " is required",
       "none"},
      {"confidence", "Confidence level of the intervals, above 0 and below 1",
       fmt::format("{}", kDefaultConfidence)},
      {"pilot", fmt::format("Runs played before the first estimate, {} to {}", kLeastPlannedRuns, kMostRuns),
       std::to_string(kDefaultPilotRuns)},
      {"max_runs", fmt::format("The most runs to play, {} to {}", kLeastPlannedRuns, kMostRuns),
       std::to_string(kMostRuns)},
      FirstSeedParameter("Seed of the first run; the runs have seeds seed, seed + 1, ..."),
      MixesParameter(),
      ThreadsParameter()};
  return parameters;
}

ReplicationRequest ReadPlanRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, PlanParameters(), "plan");
  ReplicationRequest request;
  request.figures = ReadFigures(ParameterOf(arguments, "figures"));
  ReadTarget(arguments, request);
  request.confidence = ReadConfidence(ParameterOf(arguments, "confidence"));
  request.pilot = ReadRuns(arguments, "pilot", kDefaultPilotRuns);
  request.mostRuns = ReadRuns(arguments, "max_runs", kMostRuns);
  if (request.pilot > request.mostRuns) {
    // Named by the one given: a pilot asked for, or a most that leaves the default pilot no room.
    if (ParameterOf(arguments, "pilot").Given()) {
      // A given pilot can exceed only a given max_runs, as it is itself at most kMostRuns: pilot
      // 30 with max_runs 20 is refused here.
      throw InputError("pilot", fmt::format("must be at most {} ({}), got {}", MentionOf("max_runs"),
                                            request.mostRuns, request.pilot));
    }
    // Here pilot is the default 10, which a smaller max_runs such as 9 cannot hold.
    throw InputError("max_runs", fmt::format("must be at least {} ({}), got {}", MentionOf("pilot"),
                                             request.pilot, request.mostRuns));
  }
  request.batch.mixes = ReadMixes(ParameterOf(arguments, "mixes")).mixes;
  request.batch.threads = ReadThreads(ParameterOf(arguments, "threads"));
  // Room is kept for the most runs, however few are played: seed 100 with max_runs 50 needs seeds
  // up to 149.
  request.batch.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), request.mostRuns);
  return request;
}
