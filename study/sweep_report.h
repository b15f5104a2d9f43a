#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/sweep.h"

// What `vok-sim sweep` reports per share of its approach, as text, as CSV (one row per share:
// its mix, the runs, and the mean and standard deviation of each figure it plots) and as JSON
// (every figure's summary at every share).
std::string SweepText(const SweepPlan& plan, const std::vector<SweepPoint>& points);
std::string SweepCsv(const SweepPlan& plan, const std::vector<SweepPoint>& points);
nlohmann::ordered_json SweepJson(const SweepPlan& plan, const std::vector<SweepPoint>& points);
