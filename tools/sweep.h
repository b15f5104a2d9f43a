#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "results/result_figures.h"
#include "sim/movement_mix.h"
#include "tools/argument_grammar.h"
#include "tools/statistics.h"

// One point of a sweep: the swept approach's mix there, and over its runs the approach's
// capacity, the access spaces of the lane its straight vehicles leave on, and those of the
// lane its right-turners join.
struct SweepPoint {
  MovementMix mix;
  Summary capacity;
  Summary straightLaneAccess;
  Summary joinedLaneAccess;
};

struct SweepPlan {
  Approach approach;
  ShareRange shares;
  MixSet otherMixes;  // the mixes of the approaches not swept
  std::uint32_t firstSeed;
  int runsPerPoint;
  int threads;
};

// Every point uses the same seeds, so the points differ by the share alone. At each point
// Right and Exit follow Straight as the window's editor makes them follow when its arrows
// take Straight from the start-up mix to the share.
std::vector<SweepPoint> PlaySweep(const SweepPlan& plan,
                                  const std::function<void(int runsDone)>& progress = {});

// The lanes a swept approach's figures are read from.
OutgoingDirection StraightLaneOf(Approach a);
OutgoingDirection JoinedLaneOf(Approach a);
