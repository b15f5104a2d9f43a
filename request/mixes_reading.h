#pragma once

#include <vector>

#include "request/parameter.h"
#include "request/value_reading.h"
#include "sim/movement_mix.h"

// The mixes of the four approaches, in any of the forms every front end takes: a map of
// approach letters to mixes, or (where values are text) "W=40/30/20" texts, one an approach.
// A mix is a text such as "40/30/20" or three whole numbers such as (40, 30, 20); approaches
// not named keep the default mix. A mix's problem names its approach: "mixes.W".
struct MixesReading {
  MixSet mixes = DefaultMixSet();
  std::vector<Approach> named;  // in the order given
};
MixesReading ReadMixes(const GivenParameter& given);

// The row of a request's table for its mixes (or a scenario's, by `key` and `meaning`).
Parameter MixesParameter(
    std::string key = "mixes",
    std::string meaning = "The mix of each approach named, STRAIGHT/RIGHT/EXIT in whole percent");

// An approach by its letter, "W", "S", "E" or "N".
Approach ReadApproach(const GivenParameter& given);
