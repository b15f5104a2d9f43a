/*
 * Checks the figures computed from a run state in three settings: a state no run has touched,
 * window counts set by hand, and a full run played from seed 0. Capacity is 36 vok per hour for
 * each of the 100 window slots that is not a space. Access spaces are what a lane's straight
 * vehicles and those turning into it leave of 100. The last test pins exact numbers, so a change
 * in how streams are drawn from a seed shows up here.
 */
#include "results/result_figures.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/manual_clock.h"
#include "sim/headless_run.h"

namespace {

constexpr Approach W = Approach::W, S = Approach::S, E = Approach::E, N = Approach::N;

TEST(ResultFigures, ZeroStateBeforeAnyStart) {
  const auto state = std::make_unique<RunState>();
  const ResultFigures f = ComputeResultFigures(*state);
  for (Approach a : kApproaches) {
    EXPECT_EQ(f.StraightInWindow[a] + f.RightInWindow[a] + f.ExitInWindow[a] + f.SpacesInWindow[a], 0);
    // The space count is 0 as well, so the capacity is 36 × (100 - 0).
    EXPECT_EQ(f.Capacity[a], 3600);
  }
  for (int spaces : f.AccessSpaces) EXPECT_EQ(spaces, 100);
}

TEST(ResultFigures, CapacityAndAccessSpacesFromTheWindowCounts) {
  auto state = std::make_unique<RunState>();
  // Rows are W, S, E, N; columns are straight, right, exit, spaces. Each row adds up to 100.
  const int counts[4][4] = {{99, 0, 0, 1}, {10, 30, 40, 20}, {0, 0, 0, 100}, {44, 26, 21, 9}};
  for (Approach a : kApproaches) {
    state->WindowStraightCount[a] = counts[IndexOf(a)][0];
    state->WindowRightCount[a] = counts[IndexOf(a)][1];
    state->WindowExitCount[a] = counts[IndexOf(a)][2];
    state->WindowSpaceCount[a] = counts[IndexOf(a)][3];
  }
  const ResultFigures f = ComputeResultFigures(*state);
  EXPECT_EQ(f.Capacity[W], 3564);
  EXPECT_EQ(f.Capacity[S], 2880);
  EXPECT_EQ(f.Capacity[E], 0);
  EXPECT_EQ(f.Capacity[N], 3276);
  // W's 99 straight vehicles share the lane with S's 30 right-turners. The result is not cut off
  // at 0.
  EXPECT_EQ(f.AccessSpacesGoing(OutgoingDirection::Right), 100 - 99 - 30);  // negative: -29
  EXPECT_EQ(f.AccessSpacesGoing(OutgoingDirection::Up), 100 - 10 - 0);
  EXPECT_EQ(f.AccessSpacesGoing(OutgoingDirection::Left), 100 - 0 - 26);
  EXPECT_EQ(f.AccessSpacesGoing(OutgoingDirection::Down), 100 - 44 - 0);
  EXPECT_EQ(f.StraightInWindow[N], 44);
  EXPECT_EQ(f.SpacesInWindow[E], 100);
}

TEST(ResultFigures, DefaultRunFromSeedZero) {
  const ManualClock clock;
  const auto state = PlaySeededRun(DefaultMixSet(), 0, clock);
  const ResultFigures f = ComputeResultFigures(*state);
  EXPECT_EQ(f.StraightInWindow[W], 44);
  EXPECT_EQ(f.RightInWindow[W], 26);
  EXPECT_EQ(f.ExitInWindow[W], 21);
  EXPECT_EQ(f.SpacesInWindow[W], 9);
  EXPECT_EQ(f.Capacity[W], 3276);
  EXPECT_EQ(f.AccessSpaces, (std::array<int, 4>{39, 27, 31, 29}));
}

}  // namespace
