#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sim/movement_mix.h"

// A mix as text, as the command line's --mix, a link and the window's replay line write it:
// "40/30/20" for the Straight, Right and Exit shares in whole percent, "W=40/30/20" with the
// approach's letter in front.
std::string MixText(const MovementMix& mix);
std::string ApproachMixText(Approach a, const MovementMix& mix);

// The approach a letter names: "W", "S", "E" or "N".
std::optional<Approach> ApproachOfLetter(std::string_view letter);

// Why three shares are no mix, or "" when they are one: each is 0 to 100, and together they
// are at most 100 (spaces take the rest).
std::string SharesProblem(std::int64_t straight, std::int64_t right, std::int64_t exit);

// The mix a text such as "40/30/20" gives, or why it gives none: three shares in decimal
// digits (no sign, no spaces) between slashes, as SharesProblem allows them.
struct MixTextReading {
  std::optional<MovementMix> mix;
  std::string problem;
};
MixTextReading ReadMixText(std::string_view text);

// "W=40/30/20" split at its first '=' into the letter and the shares; none without an '='.
std::optional<std::pair<std::string_view, std::string_view>> SplitApproachMixText(std::string_view text);
