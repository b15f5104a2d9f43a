#pragma once

#include "request/value_reading.h"
#include "study/sweep.h"

// Shares in whole percent, as a sweep's Straight shares and a design's levels are written
// where values are text: FROM:TO:STEP.
inline constexpr const char* kShareRangeForm =
    "FROM:TO:STEP with 0 <= FROM <= TO <= 100 and STEP >= 1, such as 0:100:5";

inline constexpr int kWholeStreamPercent = 100;

// The range a FROM:TO:STEP text gives; InputError naming `given` for any other text.
ShareRange ReadShareRangeText(const GivenParameter& given);
