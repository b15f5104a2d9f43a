#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "study/replication_plan.h"

// What `vok-sim plan` reports: the runs found, each figure's interval against its target,
// and the batch command that plays the same runs again; as text or as JSON.
std::string PlanText(const ReplicationPlan& plan, const ReplicationRequest& request);
nlohmann::ordered_json PlanJson(const ReplicationPlan& plan, const ReplicationRequest& request);

// Why a plan that ran out of runs ends in failure, one sentence that mentions the most runs
// allowed (MentionOf, for each front end to spell); none where every interval is narrow enough.
std::optional<std::string> PlanNotMetText(const ReplicationPlan& plan, const ReplicationRequest& request);
