#pragma once

#include "request/given_value.h"
#include "request/parameter.h"
#include "study/replication_plan.h"

// How many runs give each named figure's mean a confidence interval no wider than a target.
inline constexpr int kDefaultPilotRuns = 10;

const Parameters& PlanParameters();
ReplicationRequest ReadPlanRequest(const Arguments& arguments);
