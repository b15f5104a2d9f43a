#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "study/replication_plan.h"

// What `vok-sim plan` reports: the runs found, each figure's interval against its target,
// and the batch command that plays the same runs again; as text or as JSON.
std::string PlanText(const ReplicationPlan& plan, const ReplicationRequest& request);
nlohmann::ordered_json PlanJson(const ReplicationPlan& plan, const ReplicationRequest& request);

// Why a plan that played its most runs is not met, one line for every front end: the most
// runs mentioned by key (MentionOf) for the front end to spell.
std::string PlanNotMetProblem(const ReplicationRequest& request);
