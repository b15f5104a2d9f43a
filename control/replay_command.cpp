#include "control/replay_command.h"

#include <fmt/format.h>

std::string MixArgument(Approach a, const MovementMix& mix) {
  return fmt::format("{}={}/{}/{}", ApproachLetter(a), mix.Straight, mix.Right, mix.Exit);
}

std::string ReplayCommand(std::uint32_t seed, const MixSet& mixes) {
  std::string command = fmt::format("vok-sim run --seed {}", seed);
  for (Approach a : kApproaches) command += fmt::format(" --mix {}", MixArgument(a, mixes[a]));
  return command;
}
