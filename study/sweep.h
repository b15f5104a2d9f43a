#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/result_figures.h"
#include "sim/movement_mix.h"
#include "study/argument_readers.h"
#include "study/batch.h"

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
std::vector<SweepPoint> PlaySweep(const SweepPlan& plan,
                                  const std::function<void(int runsDone)>& progress = {});

// The lanes a swept approach's figures are read from.
OutgoingDirection StraightLaneOf(Approach a);
OutgoingDirection JoinedLaneOf(Approach a);

// The figures a sweep reports of its approach a, by index: its capacity, the access spaces of
// the lane its straight vehicles leave on and of the lane its right-turners join, and how its
// straight vehicles merge.
struct SweptFigures {
  int capacity, straightLaneAccess, joinedLaneAccess, noGap, fallBack, catchUpMean;
};
SweptFigures SweptFiguresOf(Approach a);
