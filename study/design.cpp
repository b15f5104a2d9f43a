/*
 * Turns a plan of factors into playable points and plays them. LayOutDesign lists the level
 * combinations, from the full grid or a Latin hypercube, and passes each through DesignPointMixes,
 * which either makes its mixes or gives the reason it cannot. Only the combinations that could be
 * made are played, and totals[p] belongs to the point at index p, so the two vectors must keep the
 * same order. The layout depends on the plan alone, so laying out the same plan again gives the
 * same points.
 */
#include "study/design.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>
#include <numeric>

#include "sim/mix_following.h"
#include "study/figures.h"

namespace {

// SplitMix64: a hypercube drawn from the same arguments is the same on every machine and
// standard library, which std's distributions do not promise.
class DesignRandom {
 public:
  explicit DesignRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state steps by an odd constant modulo 2^64, so it takes every value once before it
    // repeats; the unsigned wrap-around is intended.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and no rounding can
  // reach 1.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // in [0, 1)
  // 0 to n - 1; the bias of the remainder, below n / 2^64, is far beneath notice.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// The level set for one approach's share, or none when no factor varies it; levels runs parallel
// to plan.factors.
std::optional<int> LevelOf(const DesignPlan& plan, const std::vector<int>& levels, Approach a,
                           EditedShare s) {
  for (std::size_t f = 0; f < plan.factors.size(); ++f) {
    if (plan.factors[f].approach == a && plan.factors[f].share == s) return levels[f];
  }
  return std::nullopt;
}

std::string FactorName(Approach a, EditedShare s) {
  return fmt::format("{}.{}", ApproachLetter(a), EditedShareName(s));
}

// Starts from one empty combination and lengthens each by every level of the next factor, so
// levels {10, 20} and {0, 5} give {10, 0}, {10, 5}, {20, 0}, {20, 5}. The single empty start is
// needed: with no combinations the loops would never add one.
std::vector<std::vector<int>> GridCombinations(const DesignPlan& plan) {
  std::vector<std::vector<int>> combinations{{}};
  for (const DesignFactor& factor : plan.factors) {
    std::vector<std::vector<int>> longer;
    for (const std::vector<int>& start : combinations) {
      for (int level : factor.levels) {
        longer.push_back(start);
        longer.back().push_back(level);
      }
    }
    combinations = std::move(longer);
  }
  return combinations;
}

std::vector<std::vector<int>> LatinCombinations(const DesignPlan& plan, int points) {
  // The first seed fills the high 32 bits and the positive point count the low ones, so each pair
  // of seed and size starts from its own state.
  DesignRandom random((std::uint64_t{plan.firstSeed} << 32) ^ static_cast<std::uint64_t>(points));
  std::vector<std::vector<int>> combinations(static_cast<std::size_t>(points));
  for (const DesignFactor& factor : plan.factors) {
    std::vector<int> strata(static_cast<std::size_t>(points));
    std::iota(strata.begin(), strata.end(), 0);
    // A Fisher-Yates shuffle deals every point a different stratum of this factor. One generator
    // serves all the factors in turn, so adding or reordering draws changes the points that
    // follow.
    for (int i = points - 1; i > 0; --i)
      std::swap(strata[static_cast<std::size_t>(i)], strata[static_cast<std::size_t>(random.Below(i + 1))]);
    // Only the first and last levels count here; those between them are not used by a hypercube.
    const double low = factor.levels.front(), span = factor.levels.back() - factor.levels.front();
    for (int i = 0; i < points; ++i) {
      // With 4 points over 20 to 60, stratum 2 and a draw of 0.5 give at = 0.625 and a share of
      // 45. Rounding to whole percents can give two points the same share when the range is narrow
      // for the number of points.
      const double at = (strata[static_cast<std::size_t>(i)] + random.Uniform()) / points;
      combinations[static_cast<std::size_t>(i)].push_back(
          static_cast<int>(std::floor(low + at * span + 0.5)));
    }
  }
  return combinations;
}

}  // namespace

const char* EditedShareName(EditedShare share) {
  switch (share) {
    case EditedShare::Straight: return "straight";
    case EditedShare::Right: return "right";
    case EditedShare::Exit: return "exit";
  }
  return "";
}

std::string DesignFactor::Name() const { return FactorName(approach, share); }

std::string DesignLimit::Text() const {
  return fmt::format("{}{}{}", Figures()[static_cast<std::size_t>(figure)].name, atMost ? "<=" : ">=", value);
}

// Each share is checked against what the mix holds at that moment, so the order Straight, Right,
// Exit matters. The first share that does not fit ends the work, and its reason is the only one
// given.
PointMixes DesignPointMixes(const DesignPlan& plan, const std::vector<int>& levels) {
  MixSet mixes = plan.givenMixes;
  for (Approach a : kApproaches) {
    MovementMix& mix = mixes[a];
    if (const auto straight = LevelOf(plan, levels, a, EditedShare::Straight))
      mix = MixFollowingStraight(*straight);
    if (const auto right = LevelOf(plan, levels, a, EditedShare::Right)) {
      // With Straight at 60, a Right level of 40 still fits and 41 is refused.
      if (*right > 100 - mix.Straight) {
        return {std::nullopt, fmt::format("{} {} is above the {} that {}'s Straight share of {} leaves",
                                          FactorName(a, EditedShare::Right), *right, 100 - mix.Straight,
                                          ApproachLetter(a), mix.Straight)};
      }
      mix = MixFollowingRight(mix, *right);
    }
    if (const auto exit = LevelOf(plan, levels, a, EditedShare::Exit)) {
      const int rest = 100 - mix.Straight - mix.Right;
      if (*exit > rest) {
        return {std::nullopt, fmt::format("{} {} is above the {} that {}'s Straight and Right shares of {} "
                                          "and {} leave",
                                          FactorName(a, EditedShare::Exit), *exit, rest, ApproachLetter(a),
                                          mix.Straight, mix.Right)};
      }
      // Only Exit is written, so Straight and Right keep the values the check above used.
      mix.Exit = *exit;
    }
  }
  return {mixes, ""};
}

std::int64_t DesignCombinations(const DesignPlan& plan) {
  if (plan.latinPoints) return *plan.latinPoints;
  std::int64_t combinations = 1;
  for (const DesignFactor& factor : plan.factors) {
    // Clamping after each factor, not once at the end, keeps the product from overflowing however
    // many factors there are, while a clamped value still exceeds kMostRuns.
    combinations = std::min<std::int64_t>(combinations * static_cast<std::int64_t>(factor.levels.size()),
                                          std::int64_t{kMostRuns} + 1);
  }
  return combinations;
}

DesignLayout LayOutDesign(const DesignPlan& plan) {
  // The assertion is absent from builds with NDEBUG, so callers must have checked the size before.
  assert(DesignCombinations(plan) <= kMostRuns && "checked where the design is read");
  DesignLayout layout;
  const auto combinations =
      plan.latinPoints ? LatinCombinations(plan, *plan.latinPoints) : GridCombinations(plan);
  for (const std::vector<int>& levels : combinations) {
    PointMixes made = DesignPointMixes(plan, levels);
    if (made.mixes) {
      layout.points.push_back({levels, *made.mixes});
    } else {
      layout.skipped.push_back({levels, std::move(made.reason)});
    }
  }
  return layout;
}

DesignResult PlayDesign(const DesignPlan& plan, const std::function<void(int runsDone)>& progress) {
  DesignResult result{LayOutDesign(plan), {}};
  result.totals = PlayDesignPoints(plan, result.layout.points, progress);
  return result;
}

std::vector<BatchTotals> PlayDesignPoints(const DesignPlan& plan, std::span<const DesignPoint> played,
                                          const std::function<void(int runsDone)>& progress) {
  const std::size_t points = played.size();
  std::vector<BatchTotals> totals(points);
  // Without points the row loop below would have a step of zero and could not advance.
  if (points == 0) return totals;
  std::vector<MixSet> scenarios;
  for (const DesignPoint& point : played) scenarios.push_back(point.mixes);
  const BatchPlan batch{plan.givenMixes, plan.firstSeed, plan.runsPerPoint, plan.threads};
  std::function<void(int)> seedsProgress;
  // PlayScenarios reports seeds, and each seed is one run at every point: 3 seeds over 20 points
  // are reported as 60 runs.
  if (progress) seedsProgress = [&](int seeds) { progress(seeds * static_cast<int>(points)); };
  // Every seed of a block is played at every point; each point's rows are folded in seed order,
  // as a batch of its own folds them, so its totals are that batch's to the last bit.
  PlayScenarios(
      batch, scenarios,
      [&](std::uint32_t, std::span<const FigureRow> rows) {
        // The rows come seed by seed, with one row per point inside each seed. For 3 points, rows
        // 0 to 2 are the first seed's and row 4 is the second seed's run at point 1.
        for (std::size_t r = 0; r < rows.size(); r += points) {
          for (std::size_t p = 0; p < points; ++p) totals[p].Add(rows.subspan(r + p, 1));
        }
      },
      seedsProgress);
  return totals;
}
