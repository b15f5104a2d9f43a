#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/movement_mix.h"
#include "study/batch.h"

// A designed experiment over the twelve shares: factors, each one approach's Straight, Right
// or Exit share with its levels; points, each a combination of levels made into mixes by the
// editor's rules; and runs at every point on the same seeds (common random numbers), so that
// the points differ by their mixes alone.

// The shares of a mix in the order an editor sets them.
enum class EditedShare { Straight, Right, Exit };
inline constexpr EditedShare kEditedShares[] = {EditedShare::Straight, EditedShare::Right, EditedShare::Exit};
const char* EditedShareName(EditedShare share);  // "straight", "right", "exit"

struct DesignFactor {
  Approach approach;
  EditedShare share;
  std::vector<int> levels;  // whole percents, rising

  std::string Name() const;  // "W.straight"
};

// A frontier's limit on a figure's mean: at most (or at least) `value`.
struct DesignLimit {
  int figure;
  bool atMost;
  double value;

  std::string Text() const;  // "W_fall_back<=5"
};

struct DesignPlan {
  std::vector<DesignFactor> factors;
  MixSet givenMixes;                 // the mixes the factors start from
  std::optional<int> latinPoints;    // a Latin hypercube of this many points; else the full grid
  std::optional<DesignLimit> limit;  // with the grid of one or two factors only
  std::uint32_t firstSeed = 0;
  int runsPerPoint = 0;
  int threads = 1;
};

// A point: its levels in the factors' order, and the mixes they make.
struct DesignPoint {
  std::vector<int> levels;
  MixSet mixes;
};
// A combination the editor cannot make, and why.
struct SkippedPoint {
  std::vector<int> levels;
  std::string reason;
};
struct DesignLayout {
  std::vector<DesignPoint> points;
  std::vector<SkippedPoint> skipped;
};

// The mixes of the levels, each approach's factors set in the editor's order: Straight as a
// sweep sets it, Right then Exit following as the editor makes them follow; an approach with
// no factor keeps its given mix. A share above what the shares before it leave: the reason.
struct PointMixes {
  std::optional<MixSet> mixes;
  std::string reason;
};
PointMixes DesignPointMixes(const DesignPlan& plan, const std::vector<int>& levels);

// How many combinations the plan visits, made or not: the grid's product of the level counts
// (saturated at kMostRuns + 1), or the hypercube's points.
std::int64_t DesignCombinations(const DesignPlan& plan);

// The combinations in order, the first factor's levels slowest for the grid; the hypercube's
// points drawn from the plan's first seed and size alone, each factor's range FROM..TO cut
// into as many strata as points and every stratum used once, the share rounded to a whole
// percent.
DesignLayout LayOutDesign(const DesignPlan& plan);

struct DesignResult {
  DesignLayout layout;
  std::vector<BatchTotals> totals;  // a point's, as a batch of its mixes and seeds gives them
};

// Plays every point's runs; `progress` hears the runs played over all points.
DesignResult PlayDesign(const DesignPlan& plan, const std::function<void(int runsDone)>& progress = {});

// Plays the runs of some of a layout's points, or all: each point's totals are those of the
// batch of its mixes and the plan's seeds, whichever points play beside it, so a design may be
// played in parts, on several machines, and its points' totals joined in the layout's order.
std::vector<BatchTotals> PlayDesignPoints(const DesignPlan& plan, std::span<const DesignPoint> points,
                                          const std::function<void(int runsDone)>& progress = {});
