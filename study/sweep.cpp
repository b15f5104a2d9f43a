/*
 * Plays one batch per Straight share and gathers each batch's figures into a point, in the order
 * of the shares. SweepPointMixes settles a point's mixes before its batch starts, and
 * SweepPoint::Of later makes summaries from the gathered totals on demand.
 */
#include "study/sweep.h"

#include <fmt/format.h>

#include "sim/mix_following.h"

std::vector<int> ShareRange::Shares() const {
  std::vector<int> shares;
  for (int share = from; share <= to; share += step) shares.push_back(share);
  return shares;
}

Summary SweepPoint::Of(int figure) const {
  return Summarize(totals.figures[static_cast<std::size_t>(figure)]);
}

SweptFigures SweptFiguresOf(Approach a) {
  const auto index = [a](const char* figure) {
    return *FigureIndex(fmt::format("{}_{}", ApproachLetter(a), figure));
  };
  const auto access = [](OutgoingDirection d) {
    return *FigureIndex(fmt::format("access_{}", DirectionName(d)));
  };
  return {index("capacity"), access(StraightLaneOf(a)), access(JoinedLaneOf(a)),
          index("no_gap"),   index("fall_back"),        index("catch_up_mean")};
}

MixSet SweepPointMixes(const SweepPlan& plan, int share) {
  MixSet mixes = plan.otherMixes;
  mixes[plan.approach] = MixFollowingStraight(share);
  return mixes;
}

std::vector<SweepPoint> PlaySweep(const SweepPlan& plan, const std::function<void(int runsDone)>& progress) {
  std::vector<SweepPoint> points;
  int runsDone = 0;
  for (int share : plan.shares.Shares()) {
    const BatchPlan batch{SweepPointMixes(plan, share), plan.firstSeed, plan.runsPerPoint, plan.threads};
    // The next emplace_back may move the points, so this reference must not outlive the current
    // turn of the loop.
    SweepPoint& point = points.emplace_back(SweepPoint{batch.mixes[plan.approach], {}});
    std::function<void(int)> pointProgress;
    // `done` counts within one batch, so the runs of the earlier points are added: at the third
    // point of 100 runs each, 40 done is reported as 240.
    if (progress) pointProgress = [&](int done) { progress(runsDone + done); };
    PlayBatch(
        batch, [&point](std::uint32_t, std::span<const FigureRow> rows) { point.totals.Add(rows); },
        pointProgress);
    runsDone += plan.runsPerPoint;
  }
  return points;
}
