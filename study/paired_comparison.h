#pragma once

#include <functional>

#include "sim/movement_mix.h"
#include "study/batch.h"
#include "study/comparison.h"

// A paired comparison played whole: scenarios `a` and `b` on the plan's seeds and threads
// (`plan.mixes` is not used), their runs fed to the totals pair by pair in seed order.
// `progress`, if given, hears how many pairs have been played; an exception from it stops
// the comparison and is passed on.
ComparisonTotals PlayComparison(const BatchPlan& plan, const MixSet& a, const MixSet& b,
                                const std::function<void(int runsDone)>& progress = {});
