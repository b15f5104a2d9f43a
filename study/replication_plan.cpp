#include "study/replication_plan.h"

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
  for (;;) {
    const ReplicationPlan plan = Assess(request, totals, played);
    if (plan.met || played >= request.mostRuns) return plan;
    int asked = played + 1;
    for (const PlannedFigure& f : plan.figures)
      asked = std::max(asked, RunsAskedFor(f.summary, f.target, request.confidence, played));
    playUpTo(std::min(asked, request.mostRuns));
  }
}
