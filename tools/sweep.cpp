/*
 * Plays one batch of runs per share in the plan and reduces each batch to a point of three
 * summaries. The two lane functions fix which lanes the access figures come from; the command and
 * the plot take their labels from the same functions, so labels and figures agree.
 */
#include "tools/sweep.h"

#include <string>

#include "control/mix_editor.h"
#include "tools/batch.h"

OutgoingDirection StraightLaneOf(Approach a) { return DirectionOf(a); }

OutgoingDirection JoinedLaneOf(Approach a) {
  // a's right-turners merge into the lane of the approach whose merging approach a is.
  for (Approach b : kApproaches) {
    if (MergingApproach(b) == a) return DirectionOf(b);
  }
  return DirectionOf(a);
}

std::vector<SweepPoint> PlaySweep(const SweepPlan& plan, const std::function<void(int runsDone)>& progress) {
  const Approach a = plan.approach;
  std::vector<SweepPoint> points;
  int runsDone = 0;
  for (int share : plan.shares.Shares()) {
    MixSet mixes = plan.otherMixes;
    mixes[a] = MixFollowingStraight(share);

    std::function<void(int)> pointProgress;
    // Progress spans the whole sweep: with 100 runs per share, 30 done in the third share is
    // reported as 230.
    if (progress) pointProgress = [&](int done) { progress(runsDone + done); };
    const auto runs = PlayBatch(mixes, plan.firstSeed, plan.runsPerPoint, plan.threads, pointProgress);
    runsDone += plan.runsPerPoint;
    points.push_back(
        {mixes[a], SummarizeFigure(runs, [a](const ResultFigures& f) { return f.Capacity[a]; }),
         SummarizeFigure(runs,
                         [a](const ResultFigures& f) { return f.AccessSpacesGoing(StraightLaneOf(a)); }),
         SummarizeFigure(runs,
                         [a](const ResultFigures& f) { return f.AccessSpacesGoing(JoinedLaneOf(a)); })});
  }
  return points;
}
