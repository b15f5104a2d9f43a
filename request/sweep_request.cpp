/*
 * Turns a sweep's arguments into a checked SweepPlan, stopping with an InputError at the first one
 * it can't accept. ReadSweepRequest rules out unknown and missing keys, then reads the shares
 * before the runs, as their number limits the runs at each share, and the runs before the seed,
 * which is read against them. The default texts in SweepParameters are only told to users: the
 * readers fill in the values themselves.
 */
#include "request/sweep_request.h"

#include <fmt/format.h>

#include <algorithm>

#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/share_levels_reading.h"
#include "request/value_reading.h"
#include "study/input_error.h"
#include "study/study_limits.h"

namespace {

constexpr int kWholeStream = 100;  // percent
// The range that the text "0:100:5" in SweepParameters tells; the two must change together.
const ShareRange kDefaultShares{0, kWholeStream, 5};

ShareRange ReadShareList(const GivenParameter& given) {
  std::vector<std::int64_t> shares;
  for (const GivenValue& item : given.value.items) {
    // ReadAnyWhole leaves the range open, so each share is checked at once; the differences below
    // and the casts to int then stay within 100 either way.
    shares.push_back(ReadAnyWhole(given.Item(item, given.key)));
    if (shares.back() < 0 || shares.back() > kWholeStream)
      RefuseValue(given, "must be Straight shares, each a whole number from 0 to 100");
  }
  // A single share has no step and takes 1, so 40 gives {40, 40, 1}. The list 0, 20, 50 takes step
  // 20 and fails at 50 - 20 = 30; equal or falling shares fail on a step below 1. An empty list is
  // refused before front() and back() are read.
  const std::int64_t step = shares.size() > 1 ? shares[1] - shares[0] : 1;
  bool even = !shares.empty() && step >= 1;
  for (std::size_t i = 1; even && i < shares.size(); ++i) even = shares[i] - shares[i - 1] == step;
  if (!even) RefuseValue(given, "must be rising, evenly spaced Straight shares such as 0, 5, ..., 100");
  return {static_cast<int>(shares.front()), static_cast<int>(shares.back()), static_cast<int>(step)};
}

}  // namespace

ShareRange ReadSweepShares(const GivenParameter& given) {
  if (!given.Given()) return kDefaultShares;
  if (given.value.kind == GivenValue::Kind::Text) return ReadShareRangeText(given);
  if (given.value.kind == GivenValue::Kind::List && given.syntax == Arguments::Syntax::Typed)
    return ReadShareList(given);
  RefuseKind(given, "Straight shares as a text FROM:TO:STEP or as a list of evenly spaced shares");
}

const Parameters& SweepParameters() {
  static const Parameters parameters{
      {"approach", "The approach whose Straight share is varied: W, S, E or N", ""},
      // The form every front end reads from text; Python's and the script's lists are theirs to tell.
      {"straight", fmt::format("The Straight shares in percent, {}", kShareRangeForm), "0:100:5"},
      {"runs", fmt::format("Runs at each share, at most {} over all shares", kMostRuns),
       fmt::format("{}, or fewer where the shares are many", kDefaultRunsPerShare)},
      FirstSeedParameter("Seed of the first run at each share; every share plays the same seeds"),
      MixesParameter("mixes", "The mixes of the approaches not varied, STRAIGHT/RIGHT/EXIT in whole percent"),
      ThreadsParameter()};
  return parameters;
}

SweepPlan ReadSweepRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, SweepParameters(), "sweep");
  RequireGiven(arguments, SweepParameters());
  SweepPlan plan{};
  plan.approach = ReadApproach(ParameterOf(arguments, "approach"));
  plan.shares = ReadSweepShares(ParameterOf(arguments, "straight"));
  const int shares = static_cast<int>(plan.shares.Shares().size());
  const GivenParameter runs = ParameterOf(arguments, "runs");
  if (!runs.Given()) {
    // The default gives way to the limit: where that is 40, 40 runs are played, while 100 asked
    // for outright would be refused.
    plan.runsPerPoint = std::min(kDefaultRunsPerShare, MostRunsPerShare(shares));
  } else if (const std::int64_t asked = ReadWhole(runs, 1, kMostRuns); asked > MostRunsPerShare(shares)) {
    RefuseValue(runs, fmt::format("must be at most {} for {} shares, {} runs in all",
                                  MostRunsPerShare(shares), shares, kMostRuns));
  } else {
    plan.runsPerPoint = static_cast<int>(asked);
  }
  const MixesReading mixes = ReadMixes(ParameterOf(arguments, "mixes"));
  if (std::find(mixes.named.begin(), mixes.named.end(), plan.approach) != mixes.named.end()) {
    // The error is keyed to the one entry, such as mixes.W, not to the whole parameter.
    throw InputError(fmt::format("mixes.{}", ApproachLetter(plan.approach)),
                     fmt::format("must leave out {}, the approach varied: its mix follows {}",
                                 ApproachLetter(plan.approach), MentionOf("straight")));
  }
  plan.otherMixes = mixes.mixes;
  plan.threads = ReadThreads(ParameterOf(arguments, "threads"));
  // Takes the runs at one share, not the total, since every share plays the same seeds.
  plan.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), plan.runsPerPoint);
  return plan;
}
