/*
 * Finds how many runs bring every requested interval down to its target. ReplicationPlanner keeps
 * running totals; each NextRuns() judges them through Assess and either asks for a larger total,
 * by RunsAskedFor, or settles on a plan or a failure, which Result() then returns or throws.
 * PlanReplications drives that loop with PlayBatch.
 */
#include "study/replication_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

ReplicationPlan Assess(const ReplicationRequest& request, const BatchTotals& totals, int runs) {
  ReplicationPlan plan{runs, true, {}};
  for (int figure : request.figures) {
    const Summary s = Summarize(totals.figures[static_cast<std::size_t>(figure)], request.confidence);
    // A half-width wins over a percentage, and one of them must be set. 5 percent of a mean of -40
    // aims at 2; a mean of 0 aims at 0, which only an interval without width meets.
    const double target =
        request.halfWidth ? *request.halfWidth : *request.relative / 100 * std::abs(s.mean.value_or(0));
    plan.figures.push_back({figure, s, target});
    plan.met = plan.met && plan.figures.back().Met();
  }
  return plan;
}

std::string WithoutValues(const PlannedFigure& f, int runs) {
  const Figure& figure = Figures()[static_cast<std::size_t>(f.figure)];
  return fmt::format("{} has {} {} in {} runs, too few to estimate its spread; a run has it only {}",
                     figure.name, f.summary.count, f.summary.count == 1 ? "value" : "values", runs,
                     WhenARunHasIt(figure));
}

}  // namespace

int RunsAskedFor(const Summary& s, double target, double confidence, int runs) {
  if (s.halfWidth && *s.halfWidth <= target) return runs;
  if (s.count < 2 || target <= 0) return kMostRuns;  // too few values, or no width to aim at
  const double t = TwoSidedT(confidence, static_cast<double>(s.count - 1));
  // For example, 10 values in 20 runs, t about 2.262, deviation 4 and target 2: the ratio 4.524
  // squared is 20.5, so 21 values, hence 42 runs.
  const double ratio = t * *s.standardDeviation / target;
  const double values = std::ceil(ratio * ratio);  // not pow: the page's C library may round it apart
  // A figure that not every run has needs proportionally more runs for as many values.
  const double asked = std::ceil(values * runs / static_cast<double>(s.count));
  // Capped while still a double, because converting one beyond int's range is undefined.
  return static_cast<int>(std::min<double>(asked, kMostRuns));
}

ReplicationPlanner::ReplicationPlanner(ReplicationRequest request) : request_(std::move(request)) {}

std::optional<int> ReplicationPlanner::NextRuns() {
  if (decided_ || withoutValues_) return std::nullopt;
  if (played_ == 0) return std::min(request_.pilot, request_.mostRuns);
  const int lastToFindValues = std::min(request_.pilot + kRunsToFindValues, request_.mostRuns);
  ReplicationPlan plan = Assess(request_, totals_, played_);
  const PlannedFigure* withoutValues = nullptr;
  // At least one run more than played, so that each round makes progress even if rounding makes
  // the rule ask for no more.
  int asked = played_ + 1;
  for (const PlannedFigure& f : plan.figures) {
    if (f.summary.count < 2) {
      withoutValues = &f;
      asked = std::max(asked, std::min(2 * played_, lastToFindValues));  // twice the runs, for two values
    } else {
      asked = std::max(asked, RunsAskedFor(f.summary, f.target, request_.confidence, played_));
    }
  }
  // Comes before the next test: this limit is never above the most runs, so a figure short of
  // values ends as a failure, not as a plan that was not met.
  if (withoutValues && played_ >= lastToFindValues) {
    withoutValues_ = WithoutValues(*withoutValues, played_);
    return std::nullopt;
  }
  if (!withoutValues && (plan.met || played_ >= request_.mostRuns)) {
    decided_ = std::move(plan);
    return std::nullopt;
  }
  return std::min(asked, request_.mostRuns);
}

// The row count moves played_ on, and the next round's seeds start from it, so every row must be
// added exactly once.
void ReplicationPlanner::Add(std::span<const FigureRow> rows) {
  totals_.Add(rows);
  played_ += static_cast<int>(rows.size());
}

ReplicationPlan ReplicationPlanner::Result() const {
  if (withoutValues_) throw FigureWithoutValues(*withoutValues_);
  if (!decided_) throw std::logic_error("the replication plan was asked for before its runs were played");
  return *decided_;
}

ReplicationPlan PlanReplications(const ReplicationRequest& request,
                                 const std::function<void(int)>& progress) {
  ReplicationPlanner planner(request);
  while (const std::optional<int> runs = planner.NextRuns()) {
    BatchPlan more = request.batch;
    const int played = planner.Played();
    // NextRuns() gives a total, so only the difference is played, from the seed after the last one
    // used: first seed 1 with 10 played goes on at 11.
    more.firstSeed += static_cast<std::uint32_t>(played);
    more.runs = *runs - played;
    PlayBatch(
        more, [&planner](std::uint32_t, std::span<const FigureRow> rows) { planner.Add(rows); },
        [&](int done) {
          if (progress) progress(played + done);
        });
  }
  return planner.Result();
}
