#pragma once

#include "request/given_value.h"
#include "request/parameter.h"
#include "request/value_reading.h"
#include "study/sweep.h"

// One approach's Straight share varied over a range, many runs at each share: the sweep's
// plan, checked, its defaults filled.
const Parameters& SweepParameters();
SweepPlan ReadSweepRequest(const Arguments& arguments);
// The Straight shares: a text FROM:TO:STEP, or (typed) a list of rising, evenly spaced shares.
ShareRange ReadSweepShares(const GivenParameter& straight);

// The runs at each share unless told: this many, or fewer where the shares are many.
inline constexpr int kDefaultRunsPerShare = 100;
