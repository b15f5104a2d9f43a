#pragma once

#include "request/given_value.h"
#include "request/parameter.h"
#include "study/sweep.h"

// One approach's Straight share varied over a range, many runs at each share: the sweep's
// plan, checked, its defaults filled.
const Parameters& SweepParameters();
SweepPlan ReadSweepRequest(const Arguments& arguments);

// The runs at each share unless told: this many, or fewer where the shares are many.
inline constexpr int kDefaultRunsPerShare = 100;
