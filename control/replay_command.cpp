/*
 * Writes a run's seed, one mix per approach in kApproaches order and, if given, the stop frame as
 * options of vok-sim.
 */
#include "control/replay_command.h"

#include <fmt/format.h>

#include "sim/mix_text.h"

std::string ReplayCommand(std::uint32_t seed, const MixSet& mixes, std::optional<int> stopAtFrame) {
  std::string command = fmt::format("vok-sim run --seed {}", seed);
  for (Approach a : kApproaches) command += fmt::format(" --mix {}", ApproachMixText(a, mixes[a]));
  if (stopAtFrame) command += fmt::format(" --stop-at-frame {}", *stopAtFrame);
  return command;
}
