/*
 * Shared option handling for the subcommands: options are declared on the CLI11 parser as text,
 * and that text becomes mixes, a seed and a thread count only when a command asks for them. A
 * missing seed comes from the clock and a missing thread count from the hardware.
 */
#include "tools/command.h"

#include <algorithm>
#include <limits>
#include <thread>

#include "sim/random_source.h"
#include "tools/argument_error.h"
#include "tools/argument_parsing.h"
#include "tools/batch.h"

void MixAndSeedOptions::AddTo(CLI::App& command, const std::string& seedHelp) {
  command.add_option("--seed", seed, seedHelp);
  // One value per --mix keeps a following argument from being swallowed, and TakeAll gathers every
  // repetition instead of keeping one.
  command
      .add_option("--mix", mixes,
                  "Mix of one approach as APPROACH=STRAIGHT/RIGHT/EXIT in percent, e.g. W=40/30/20; "
                  "may be repeated, approaches not named keep 40/30/20")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

MixSet MixAndSeedOptions::Mixes() const { return ParseMixSet(mixes); }

std::uint32_t MixAndSeedOptions::Seed(const Clock& clock) const {
  return seed ? ParseSeed(*seed) : SeedFromClock(clock);
}

std::uint32_t MixAndSeedOptions::FirstOfSeeds(const Clock& clock, int runs) const {
  const std::uint32_t first = Seed(clock);
  // Added in 64 bits so that the sum cannot wrap: from 4294967290, 6 runs end at 4294967295 and
  // pass, while 7 runs throw.
  const std::uint64_t last = std::uint64_t{first} + static_cast<std::uint64_t>(runs) - 1;
  if (last > std::numeric_limits<std::uint32_t>::max()) {
    throw ArgumentError("--seed", "the seeds of " + std::to_string(runs) + " runs from " +
                                      std::to_string(first) +
                                      " would pass 4294967295; give a smaller --seed");
  }
  return first;
}

void AddThreadsOption(CLI::App& command, std::optional<std::string>& threads) {
  command.add_option("--threads", threads,
                     "Threads to spread the runs over, 1 to " + std::to_string(kMostThreads) +
                         " (default: the machine's cores)");
}

int ParseThreads(const std::optional<std::string>& text) {
  // hardware_concurrency may give 0 when the count is unknown; the clamp turns that into 1.
  if (!text) return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  return static_cast<int>(ParseWholeNumber("--threads", *text, 1, kMostThreads));
}
