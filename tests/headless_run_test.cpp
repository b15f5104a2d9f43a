/*
 * Checks runs played without a window: where a full run ends, that a seed fixes the run bit for
 * bit, and that a stopped run is the full run cut short. The stopped run is compared with one
 * stepped by hand through the same setup and motion functions. The hash test also holds the
 * default run to a recorded value.
 */
#include "sim/headless_run.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/manual_clock.h"
#include "results/result_figures.h"
#include "sim/motion.h"
#include "sim/run_setup.h"
#include "tests/state_hash.h"

namespace {

const ManualClock kClock;

TEST(HeadlessRun, FullRunEndsAfterFrame2000AtOneHundredPercent) {
  const auto state = PlaySeededRun(DefaultMixSet(), 0, kClock);
  EXPECT_EQ(state->FrameNumber, 2001);
  EXPECT_EQ(state->ProgressPercent, 100);
  EXPECT_FALSE(state->StopRequested);
  // A right-turner of slot s stands at 2020 - 20 s after the run (slot 6 is W's first).
  EXPECT_EQ(state->RightPos[Approach::W][1], 2020.0L - 20 * 6);
}

TEST(HeadlessRun, SameSeedGivesTheSameRunBitForBit) {
  // Recorded from the first implementation; a change here means the arithmetic changed.
  constexpr std::uint64_t kRecordedHash = 0x2f364037ea597d7d;
  const auto first = PlaySeededRun(DefaultMixSet(), 0, kClock);
  const auto second = PlaySeededRun(DefaultMixSet(), 0, kClock);
  const std::uint64_t hash = StateHash().Of(*first);
  // Comparing two fresh runs first separates a run that does not repeat itself from arithmetic
  // that has changed since the hash was recorded.
  EXPECT_EQ(hash, StateHash().Of(*second));
  EXPECT_EQ(hash, kRecordedHash) << "state hash of the default run from seed 0: " << std::hex << hash;
}

TEST(HeadlessRun, StoppedRunHasMovedEveryVehicleOneFrameFewerAndShowsTheSameFigures) {
  const auto full = PlaySeededRun(DefaultMixSet(), 4242, kClock);
  // Frame 1 is the lower edge, with no motion step at all, and 2000 is the last frame, one step
  // short of the full run.
  for (int stopFrame : {1, 37, 219, 1000, 2000}) {
    const auto stopped = PlaySeededRun(DefaultMixSet(), 4242, kClock, stopFrame);
    EXPECT_EQ(stopped->FrameNumber, stopFrame);
    EXPECT_TRUE(stopped->StopRequested);

    // The same run played by hand for stopFrame - 1 motion steps.
    auto byHand = std::make_unique<RunState>();
    PrepareRun(*byHand, DefaultMixSet(), nullptr, kClock, 4242);
    for (; byHand->FrameNumber < stopFrame; ++byHand->FrameNumber) {
      // Zone entries are noted from the positions before the move, so the two calls have to keep
      // this order.
      NoteZoneEntries(*byHand);
      AdvanceVehicles(*byHand);
    }
    for (Approach a : kApproaches) {
      for (int k = 1; k <= kMovedVehicles; ++k) {
        ASSERT_EQ(stopped->StraightPos[a][k], byHand->StraightPos[a][k]) << stopFrame;
        ASSERT_EQ(stopped->RightPos[a][k], byHand->RightPos[a][k]) << stopFrame;
        // For slot 1 stopped in frame 37 this gives 20 - 20 + 36 = 36.
        ASSERT_EQ(stopped->ExitPos[a][k], 20.0L - 20 * stopped->ExitList[a][k] + (stopFrame - 1));
      }
    }
    // These three figures have to agree even for a stop in frame 1, so they cannot depend on how
    // far the vehicles have moved.
    const ResultFigures a = ComputeResultFigures(*full), b = ComputeResultFigures(*stopped);
    EXPECT_EQ(a.Capacity, b.Capacity);
    EXPECT_EQ(a.AccessSpaces, b.AccessSpaces);
    EXPECT_EQ(a.SpacesInWindow, b.SpacesInWindow);
  }
}

}  // namespace
