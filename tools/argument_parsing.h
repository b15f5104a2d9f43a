#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/movement_mix.h"

// Strict parsers for the tool's arguments. Each takes the argument's name for its message and
// throws ArgumentError on anything it cannot use exactly: no sign, no spaces, no trailing text.

// A whole number in [min, max].
std::int64_t ParseWholeNumber(std::string_view argument, std::string_view text, std::int64_t min,
                              std::int64_t max);

std::uint32_t ParseSeed(std::string_view text);                    // --seed: 0..4294967295
int ParseFrame(std::string_view argument, std::string_view text);  // 1..2000

// An approach letter: W, S, E or N.
Approach ParseApproach(std::string_view argument, std::string_view text);

// One --mix value, "W=40/30/20": an approach letter and its Straight, Right and Exit shares,
// each 0..100 and together at most 100 (spaces take the rest).
struct ApproachMix {
  Approach approach;
  MovementMix mix;
};
ApproachMix ParseApproachMix(std::string_view text);

// The default mix on every approach, with each --mix value replacing its approach's mix.
// Naming one approach twice is an error rather than a silent override.
MixSet ParseMixSet(const std::vector<std::string>& mixArguments);
