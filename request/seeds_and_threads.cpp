/*
 * Reads seeds and thread counts, with a fallback for each when none is given, and makes the table
 * rows that studies share for them.
 */
#include "request/seeds_and_threads.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/machine_cores.h"
#include "sim/random_source.h"
#include "study/batch.h"
#include "study/input_error.h"
#include "study/random_seed.h"

std::uint32_t ReadRunSeed(const GivenParameter& given, const Clock& clock) {
  if (!given.Given()) return SeedFromClock(clock);
  return static_cast<std::uint32_t>(ReadWhole(given, 0, kLastSeed));
}

std::uint32_t ReadFirstSeed(const GivenParameter& given, std::int64_t runs) {
  if (!given.Given()) return RandomFirstSeed(static_cast<std::uint64_t>(runs));
  const std::int64_t first = ReadWhole(given, 0, kLastSeed);
  // The last run has seed first + runs - 1, which may not pass kLastSeed: 10 runs allow a first
  // seed up to kLastSeed - 9.
  const std::int64_t mostFirst = std::int64_t{kLastSeed} - runs + 1;
  if (first > mostFirst) {
    RefuseValue(given, fmt::format("must be at most {} so that the seeds of {} runs stay within {}",
                                   mostFirst, runs, kLastSeed));
  }
  return static_cast<std::uint32_t>(first);
}

int ReadThreads(const GivenParameter& given) {
  // A machine with more cores than kMostThreads is held to that limit, the same one a given count
  // must meet.
  if (!given.Given()) return std::min(MachineCores(), kMostThreads);
  return static_cast<int>(ReadWhole(given, 1, kMostThreads));
}

Parameter FirstSeedParameter(std::string meaning) {
  return {"seed", std::move(meaning), "drawn at random, and given with the result"};
}

Parameter ThreadsParameter() {
  return {"threads", fmt::format("Threads to spread the runs over, 1 to {}", kMostThreads),
          "the machine's cores"};
}
