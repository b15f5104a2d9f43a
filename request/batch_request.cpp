/*
 * Reads the arguments of a batch into a request and cuts the request down to the runs that are to
 * be played. Keys are checked before any value is read, and `runs` is read before the shard and
 * the seed, since both are judged against it. The request keeps the numbers of the whole batch; a
 * shard takes effect in Plan().
 */
#include "request/batch_request.h"

#include <fmt/format.h>

#include "request/mixes_reading.h"
#include "request/seeds_and_threads.h"
#include "request/value_reading.h"
#include "sim/random_source.h"
#include "study/input_error.h"

namespace {

// A share of the runs needs at least one run: at most as many shares as runs.
constexpr int kMostShards = kMostRuns;

Shard ReadShard(const GivenParameter& given, int runs) {
  const std::string text = ReadText(given, "K/N, such as 3/10");
  const std::size_t slash = text.find('/');
  const auto part = [&](std::string_view digits) {
    const GivenValue value = GivenValue::OfText(std::string(digits));
    try {
      // The digits were cut from a text, so they are read with the Text syntax even when the
      // request itself is typed.
      return ReadWhole({given.key, value, Arguments::Syntax::Text}, 1, kMostShards);
    } catch (const InputError&) {
      return std::int64_t{0};  // no share: refused below, with the whole text
    }
  };
  const std::int64_t k = slash == std::string::npos ? 0 : part(std::string_view(text).substr(0, slash));
  const std::int64_t n = slash == std::string::npos ? 0 : part(std::string_view(text).substr(slash + 1));
  // An N that could not be read is 0 and is caught by k > n, as K is at least 1 by then.
  if (k < 1 || k > n)
    RefuseValue(given, fmt::format("must be K/N with 1 <= K <= N <= {}, such as 3/10", kMostShards));
  // With 10 shares of 4 runs, share 1 would go from run 0 to floor(4 / 10) = 0 and play nothing.
  if (n > runs) {
    RefuseValue(
        given,
        fmt::format("must have at most as many shares as there are runs ({}), or some would be empty", runs));
  }
  return {static_cast<int>(k), static_cast<int>(n)};
}

}  // namespace

BatchPlan BatchRequest::Plan() const {
  BatchPlan plan{mixes, firstSeed, runs, threads};
  if (!shard) return plan;
  // For 25 runs and shard 3/10, FirstRun is 2 * 25 / 10 = 5 and EndRun is 3 * 25 / 10 = 7, so two
  // runs are played, with firstSeed + 5 and firstSeed + 6.
  plan.firstSeed += static_cast<std::uint32_t>(shard->FirstRun(runs));
  plan.runs = shard->EndRun(runs) - shard->FirstRun(runs);
  return plan;
}

const Parameters& BatchParameters() {
  static const Parameters parameters{
      {"runs", fmt::format("How many runs, 1 to {}", kMostRuns), ""},
      FirstSeedParameter(
          fmt::format("Seed of the first run; run i has seed + i, the last within {}", kLastSeed)),
      MixesParameter(),
      ThreadsParameter(),
      {"shard",
       "Play only share K of N of the runs, runs floor((K-1)R/N) to floor(KR/N)-1 of R, "
       "to spread a batch over machines",
       "all the runs"}};
  return parameters;
}

BatchRequest ReadBatchRequest(const Arguments& arguments) {
  RefuseUnknownKeys(arguments, BatchParameters(), "batch");
  RequireGiven(arguments, BatchParameters());
  BatchRequest request;
  request.runs = static_cast<int>(ReadWhole(ParameterOf(arguments, "runs"), 1, kMostRuns));
  request.mixes = ReadMixes(ParameterOf(arguments, "mixes")).mixes;
  request.threads = ReadThreads(ParameterOf(arguments, "threads"));
  if (const GivenParameter shard = ParameterOf(arguments, "shard"); shard.Given())
    request.shard = ReadShard(shard, request.runs);
  // The count of the whole batch is passed, not the shard's, so a seed is judged alike for every
  // share.
  request.firstSeed = ReadFirstSeed(ParameterOf(arguments, "seed"), request.runs);
  return request;
}
