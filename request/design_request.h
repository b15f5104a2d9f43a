#pragma once

#include "request/given_value.h"
#include "request/parameter.h"
#include "study/design.h"

// Any of the twelve shares varied together over their levels, on the grid of every combination
// or on a Latin hypercube, many runs at each point: the design's plan, checked, its defaults
// filled.
const Parameters& DesignParameters();
DesignPlan ReadDesignRequest(const Arguments& arguments);

// The runs at each point unless told: this many, or fewer where the points are many.
inline constexpr int kDefaultRunsPerPoint = 100;
