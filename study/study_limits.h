#pragma once

#include "study/batch.h"

// The limits of a study's arguments beyond the runs and threads of one batch (study/batch.h),
// for every front end to check against.

// A paired t test needs two differences, and a standard deviation two values: the least runs
// of a comparison, and the least pilot runs and most runs of a replication plan.
inline constexpr int kLeastComparedRuns = 2;
inline constexpr int kLeastPlannedRuns = 2;

// A sweep plays at most kMostRuns runs over all its shares.
constexpr int MostRunsPerShare(int shares) { return kMostRuns / shares; }

// A confidence level lies strictly between 0 and 1; a relative half-width is above 0 and at
// most 100 percent of the mean.
inline constexpr double kLeastConfidence = 0, kMostConfidence = 1;
inline constexpr double kMostRelativePercent = 100;
