#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/result_figures.h"
#include "sim/movement_mix.h"
#include "study/batch.h"

// The Straight shares a sweep visits: from, from + step, ... up to to (inclusive), with
// 0 <= from <= to <= 100 and step >= 1.
struct ShareRange {
  int from = 0, to = 100, step = 5;
  std::vector<int> Shares() const;
};

struct SweepPlan {
  Approach approach;
  ShareRange shares;
  MixSet otherMixes;  // the mixes of the approaches not swept
  std::uint32_t firstSeed;
  int runsPerPoint;
  int threads;
};

// One point of a sweep: the swept approach's mix there, and what its runs say of every figure.
struct SweepPoint {
  MovementMix mix;
  BatchTotals totals;

  // The summary of a figure at this point.
  Summary Of(int figure) const;
};

// Every point uses the same seeds, so the points differ by the share alone. At each point
// Right and Exit follow Straight as the window's editor makes them follow when its arrows
// take Straight from the start-up mix to the share.
// The mixes of the point at `share`: the plan's other mixes, and the swept approach's Straight
// at the share with Right and Exit following it.
MixSet SweepPointMixes(const SweepPlan& plan, int share);

std::vector<SweepPoint> PlaySweep(const SweepPlan& plan,
                                  const std::function<void(int runsDone)>& progress = {});

// The figures a sweep reports of its approach a, by index: its capacity, the access spaces of
// the lane its straight vehicles leave on and of the lane its right-turners join, and how its
// straight vehicles merge.
struct SweptFigures {
  int capacity, straightLaneAccess, joinedLaneAccess, noGap, fallBack, catchUpMean;
};
SweptFigures SweptFiguresOf(Approach a);
