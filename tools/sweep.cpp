#include "tools/sweep.h"

#include <string>

#include "control/mix_editor.h"
#include "tools/argument_error.h"
#include "tools/argument_parsing.h"
#include "tools/batch.h"

std::vector<int> ShareRange::Shares() const {
  std::vector<int> shares;
  for (int share = from; share <= to; share += step) shares.push_back(share);
  return shares;
}

ShareRange ParseShareRange(std::string_view argument, std::string_view text) {
  const std::size_t first = text.find(':'),
                    second = text.find(':', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos ||
      text.find(':', second + 1) != std::string_view::npos) {
    throw ArgumentError(std::string(argument),
                        "expected FROM:TO:STEP such as 0:100:10, got '" + std::string(text) + "'");
  }
  ShareRange range;
  range.from = static_cast<int>(ParseWholeNumber(argument, text.substr(0, first), 0, 100));
  range.to = static_cast<int>(ParseWholeNumber(argument, text.substr(first + 1, second - first - 1), 0, 100));
  range.step = static_cast<int>(ParseWholeNumber(argument, text.substr(second + 1), 1, 100));
  if (range.from > range.to) {
    throw ArgumentError(std::string(argument), "FROM must not exceed TO in '" + std::string(text) + "'");
  }
  return range;
}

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
