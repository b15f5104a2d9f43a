#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "study/replication_plan.h"

// How a replication plan is shown, for every front end that draws one (the page; the desktop
// has none): per figure its mean (dot), its confidence interval (bar) and the half-width aimed
// at either side of the mean (ticks), as distances from the mean; the figures of a unit that
// follow one another in a group, on one scale about zero that reaches -reach to +reach.
struct PlanPlotGroup {
  std::string unit;
  double reach = 1;
  std::vector<std::size_t> rows;  // indices into the plan's figures
};
std::vector<PlanPlotGroup> GroupPlan(const ReplicationPlan& plan);

std::string PlanPlotTitle(const ReplicationPlan& plan, double confidence);
// What the dots, bars, ticks and colours mean.
std::string PlanPlotKey();
std::string PlanAxisLabel(const std::string& unit);
// A row's numbers: the mean and its interval at the figure's decimals, the aim at one more.
std::string PlanRowText(const PlannedFigure& figure);

// A figure whose interval is narrow enough, one whose is not yet, and the ticks of the aims.
inline constexpr Rgb kAimMet{0, 150, 60}, kAimNotMet{200, 30, 30}, kAimTicks{51, 51, 51};
