#include "study/replication_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

ReplicationPlan Assess(const ReplicationRequest& request, const BatchTotals& totals, int runs) {
  ReplicationPlan plan{runs, true, {}};
  for (int figure : request.figures) {
    const Summary s = Summarize(totals.figures[static_cast<std::size_t>(figure)], request.confidence);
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
  const double values = std::ceil(std::pow(t * *s.standardDeviation / target, 2));
  // A figure that not every run has needs proportionally more runs for as many values.
  const double asked = std::ceil(values * runs / static_cast<double>(s.count));
  return static_cast<int>(std::min<double>(asked, kMostRuns));
}

ReplicationPlan PlanReplications(const ReplicationRequest& request,
                                 const std::function<void(int)>& progress) {
  BatchTotals totals;
  int played = 0;
  const auto playUpTo = [&](int runs) {
    BatchPlan more = request.batch;
    more.firstSeed += static_cast<std::uint32_t>(played);
    more.runs = runs - played;
    PlayBatch(
        more, [&totals](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); },
        [&](int done) {
          if (progress) progress(played + done);
        });
    played = runs;
  };

  playUpTo(std::min(request.pilot, request.mostRuns));
  const int lastToFindValues = std::min(request.pilot + kRunsToFindValues, request.mostRuns);
  for (;;) {
    const ReplicationPlan plan = Assess(request, totals, played);
    const PlannedFigure* withoutValues = nullptr;
    int asked = played + 1;
    for (const PlannedFigure& f : plan.figures) {
      if (f.summary.count < 2) {
        withoutValues = &f;
        asked = std::max(asked, std::min(2 * played, lastToFindValues));  // twice the runs, for two values
      } else {
        asked = std::max(asked, RunsAskedFor(f.summary, f.target, request.confidence, played));
      }
    }
    if (withoutValues && played >= lastToFindValues)
      throw FigureWithoutValues(WithoutValues(*withoutValues, played));
    if (!withoutValues && (plan.met || played >= request.mostRuns)) return plan;
    playUpTo(std::min(asked, request.mostRuns));
  }
}
