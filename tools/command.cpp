#include "tools/command.h"

#include <algorithm>
#include <thread>

#include "sim/random_source.h"
#include "tools/argument_parsing.h"
#include "tools/batch.h"

void MixAndSeedOptions::AddTo(CLI::App& command, const std::string& seedHelp) {
  command.add_option("--seed", seed, seedHelp);
  command
      .add_option("--mix", mixes,
                  "Mix of one approach as APPROACH=STRAIGHT/RIGHT/EXIT in percent, e.g. W=40/30/20; "
                  "may be repeated, approaches not named keep 40/30/20")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

MixSet MixAndSeedOptions::Mixes() const { return ParseMixSet(mixes); }

std::uint32_t MixAndSeedOptions::Seed(const Clock& clock) const { return seed ? ParseSeed(*seed) : SeedFromClock(clock); }

int ParseThreads(const std::optional<std::string>& text) {
  if (!text) return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  return static_cast<int>(ParseWholeNumber("--threads", *text, 1, kMostThreads));
}
