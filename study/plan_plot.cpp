/*
 * Turns a replication plan into what a plot of it needs: groups of rows that share a scale, and
 * the title, key, axis label and row texts. GroupPlan walks the plan's figures in order, splits
 * them by unit and then has ReachOf set each group's scale. The groups hold indices rather than
 * copies, so they are only good beside the plan they were made from.
 */
#include "study/plan_plot.h"

#include <fmt/format.h>

#include <algorithm>

#include "study/batch_report.h"
#include "study/figures.h"

namespace {

const Figure& FigureOf(const PlannedFigure& f) { return Figures()[static_cast<std::size_t>(f.figure)]; }

// A tenth more than the farthest aim or interval end of the group's rows, so that none
// touches the frame; 1 where there is none.
double ReachOf(const ReplicationPlan& plan, const std::vector<std::size_t>& rows) {
  double farthest = 0;
  for (std::size_t row : rows) {
    const Summary& s = plan.figures[row].summary;
    if (s.mean) farthest = std::max(farthest, plan.figures[row].target);
    // Summarize sets both ends together with the mean, so the low end alone vouches for all three.
    // With a target of 2 and ends 3 from the mean, the reach is 3.3.
    if (s.confidenceLow)
      farthest = std::max(farthest, std::max(*s.mean - *s.confidenceLow, *s.confidenceHigh - *s.mean));
  }
  const double reach = farthest * 1.1;
  return reach > 0 ? reach : 1;
}

}  // namespace

// Only the last group is compared, so a unit that returns after another one opens a second group
// with its own scale.
std::vector<PlanPlotGroup> GroupPlan(const ReplicationPlan& plan) {
  std::vector<PlanPlotGroup> groups;
  for (std::size_t row = 0; row < plan.figures.size(); ++row) {
    const std::string& unit = FigureOf(plan.figures[row]).unit;
    if (groups.empty() || groups.back().unit != unit) groups.push_back({unit, 1, {}});
    groups.back().rows.push_back(row);
  }
  // Done last, since a reach depends on all rows of its group; the 1 given above is a placeholder.
  for (PlanPlotGroup& group : groups) group.reach = ReachOf(plan, group.rows);
  return groups;
}

std::string PlanPlotTitle(const ReplicationPlan& plan, double confidence) {
  return fmt::format("Each figure's mean and its {}% confidence interval after {} runs{}",
                     PercentText(confidence), plan.runs,
                     plan.met ? "" : ": the most runs allowed, and some interval is still wider");
}

std::string PlanPlotKey() {
  return "dot: the mean; bar: its confidence interval; ticks: the half-width aimed at (aim) either side; "
         "green: "
         "narrow enough, red: not yet";
}

std::string PlanAxisLabel(const std::string& unit) { return "distance from the mean, " + unit; }

std::string PlanRowText(const PlannedFigure& f) {
  const Summary& s = f.summary;
  const int decimals = FigureOf(f).decimals;
  return fmt::format("{} ({} to {}); aim {}", Fixed(s.mean, decimals), Fixed(s.confidenceLow, decimals),
                     Fixed(s.confidenceHigh, decimals), Fixed(f.target, decimals + 1));
}
