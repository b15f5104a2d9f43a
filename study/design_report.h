#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "study/design.h"
#include "study/design_effects.h"
#include "study/design_frontier.h"

// What a design study found, with the effects and, for a limit, the frontier worked out.
struct DesignFindings {
  DesignResult result;
  std::vector<FigureEffects> effects;
  std::optional<DesignFrontier> frontier;
};
DesignFindings FindingsOf(const DesignPlan& plan, DesignResult result);

// What `vok-sim design` reports: as text; as JSON, {"factors": [{"name", "levels"}],
// "design": "grid" or "latin hypercube", "lhs", "runs", "first_seed", "last_seed", "points":
// [{"levels": {FACTOR: level}, "mixes": {"W": [straight, right, exit], ...}, "runs",
// "figures"}], "skipped": [{"levels", "reason"}], "effects": {"method", "confidence",
// "figures": {NAME: {"points", "r_squared", "ranked": [{"factor", "src", "src_ci95",
// "over_range", "over_range_ci95"}]}}}, "frontier": null or {"limit", "figure", "relation",
// "value", "confidence", "along", "across", "rows": [{"along", "furthest", "undecided",
// "beyond", "skipped"}]}}, a point's "figures" being a batch's of its mixes and seeds; and as
// CSV, a row per point: its levels, its mixes, the runs, and each figure's mean and interval.
std::string DesignText(const DesignPlan& plan, const DesignFindings& findings);
nlohmann::ordered_json DesignJson(const DesignPlan& plan, const DesignFindings& findings);
std::string DesignCsv(const DesignPlan& plan, const DesignFindings& findings);
