#pragma once

#include <vector>

#include "request/given_value.h"
#include "request/parameter.h"
#include "request/value_reading.h"
#include "study/design.h"

// Any of the twelve shares varied together over their levels, on the grid of every combination
// or on a Latin hypercube, many runs at each point: the design's plan, checked, its defaults
// filled.
const Parameters& DesignParameters();
DesignPlan ReadDesignRequest(const Arguments& arguments);
// The factors `given` names (a map of shares to levels, or the command line's SHARE=LEVELS
// texts), each refused by name as ReadDesignRequest refuses it.
std::vector<DesignFactor> ReadDesignFactors(const GivenParameter& given);

// The runs at each point unless told: this many, or fewer where the points are many.
inline constexpr int kDefaultRunsPerPoint = 100;
