#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/comparison.h"
#include "study/replication_plan.h"
#include "study/sweep.h"

// What the page's plots of a study draw, as JSON: the library's panels, groups, texts and
// ranges, with the numbers they plot, so that the page draws what the desktop plots draw.
//
// Colours are CSS colours, the ones the desktop draws with; a "title" is what a mark says when
// pointed at.
//
// A sweep: {"title", "x_label", "band_note", "colours": {"note"}, "panels": [{"title", "unit",
// "range": [low, high], "series": [{"label", "colour", "points": [{"share", "mean", "sd",
// "title"}]}]}]}.
nlohmann::ordered_json SweepPlotJson(const SweepPlan& plan, const std::vector<SweepPoint>& points);

// A comparison: {"title", "key": [line, ...], "not_drawn", "colours": {"significant",
// "not_significant", "open", "zero", "note"}, "groups": [{"unit", "axis_label", "reach", "rows":
// [{"name", "difference", "low", "high", "significant", "text"}]}]}.
nlohmann::ordered_json ComparePlotJson(const ComparisonTotals& totals, double confidence,
                                       const std::string& heading);

// A comparison of several scenarios pair by pair (study/comparison_groups.h's
// ScenariosComparisonGroups): {"title", "key": [line, ...], "not_drawn", "pairs": [{"name",
// "colour"}], "colours": {"open", "zero", "note"}, "groups": [{"unit", "axis_label", "reach",
// "rows": [{"name", "lanes": [{"difference", "low", "high", "significant", "text"} or null]}]}]}:
// a lane per pair, in the pairs' order, null where no run has the figure in both of the pair.
nlohmann::ordered_json ScenariosPlotJson(const ScenarioComparison& compared, double confidence,
                                         const std::string& heading);

// A replication plan (study/plan_plot.h): {"title", "key", "colours": {"met", "not_met", "aim"},
// "groups": [{"unit", "axis_label", "reach", "rows": [{"name", "mean", "low", "high", "target",
// "met", "text"}]}]}: each figure's mean and interval after the runs played.
nlohmann::ordered_json PlanPlotJson(const ReplicationPlan& plan, double confidence);
