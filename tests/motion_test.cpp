#include "sim/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "sim/frame_progress.h"
#include "sim/headless_run.h"

namespace {

constexpr Approach W = Approach::W;

// One straight vehicle of slot 1 (position 0) with the given catch-up, played for a full run
// by the same steps the frame loop takes.
struct ZonePassage {
  int lastZoneFrame = 0;
  long double positionAfterZone = 0;
  long double finalPosition = 0;
};

ZonePassage PassZone(long double catchUp) {
  auto state = std::make_unique<RunState>();
  state->CatchUp[W][1] = catchUp;
  ZonePassage passage;
  for (state->FrameNumber = 1; state->FrameNumber <= kFrameCount; ++state->FrameNumber) {
    NoteZoneEntries(*state);
    const long double p = state->StraightPos[W][1];
    const bool inZone = p > kZoneStart && p <= kZoneEnd;
    AdvanceVehicles(*state);
    if (inZone) {
      passage.lastZoneFrame = state->FrameNumber;
      passage.positionAfterZone = state->StraightPos[W][1];
    }
  }
  passage.finalPosition = state->StraightPos[W][1];
  return passage;
}

struct GainRow {
  int catchUp, lastZoneFrame, stepsGained;
  double positionAfterZone;  // worked out independently at 30 significant digits
};

// Frame 219 is when slot 1 stands at the zone start. The vehicle leaves the zone just past
// 582; with catch-up 80 its last zone step is fast enough to carry it just past 583.
constexpr GainRow kGainTable[] = {
    {80, 471, 112, 583.010061966258}, {60, 490, 92, 582.269163509625},    {40, 510, 73, 582.524863202558},
    {20, 530, 53, 582.711127947672},  {0, 550, 33, 582.847898770345},     {-20, 570, 13, 582.948882916777},
    {-40, 589, -7, 582.025900421879}, {-100, 649, -67, 582.164172222607},
};

TEST(CatchUpMotion, GainTable) {
  for (const GainRow& row : kGainTable) {
    const ZonePassage passage = PassZone(row.catchUp);
    EXPECT_EQ(passage.lastZoneFrame, row.lastZoneFrame) << "catch-up " << row.catchUp;
    EXPECT_NEAR(static_cast<double>(passage.positionAfterZone), row.positionAfterZone, 1e-9)
        << "catch-up " << row.catchUp;
    // At 1.0 per frame the vehicle would stand at 2000 after the run.
    EXPECT_EQ(std::lround(passage.finalPosition - 2000.0L), row.stepsGained) << "catch-up " << row.catchUp;
  }
}

TEST(CatchUpMotion, ZoneEntryIsRecordedInTheFrameTheVehicleStandsAtTheZoneStart) {
  auto state = std::make_unique<RunState>();
  state->StraightPos[W][1] = 0.0L;     // slot 1: at 218 in frame 219
  state->StraightPos[W][2] = -100.0L;  // slot 6: frame 319
  for (state->FrameNumber = 1; state->FrameNumber <= 400; ++state->FrameNumber) {
    NoteZoneEntries(*state);
    AdvanceVehicles(*state);
  }
  EXPECT_EQ(state->EntryFrame[W][1], 219);
  EXPECT_EQ(state->EntryFrame[W][2], 319);
}

TEST(CatchUpSpeed, ProfileOfCatchUpZeroAndEighty) {
  const long double twoPi = 2 * std::numbers::pi_v<long double>;
  struct Case {
    long double catchUp;
    int t;
    long double expected;
  } cases[] = {
      {0, 1, 1 + 33.0L / 364 * (1 - std::cos(twoPi / 364))},
      {0, 182, 1 + 66.0L / 364},  // half the period: fastest
      {80, 1, 1 + 113.0L / 284 * (1 - std::cos(twoPi / 284))},
      {80, 142, 1 + 226.0L / 284},
      {-40, 202, 1 - 14.0L / 404},  // slowest, below 1.0
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(CatchUpSpeed(c.catchUp, c.t)), static_cast<double>(c.expected), 1e-15)
        << "catch-up " << static_cast<double>(c.catchUp) << ", t " << c.t;
  }
}

TEST(CatchUpSpeed, AboveTheZoneLengthTheVehicleRunsBackwards) {
  // Far beyond any gap the profile's period turns negative; kept as it computes.
  EXPECT_LT(CatchUpSpeed(380, 4), 0.0L);
}

TEST(Motion, RightExitAndPresetVehiclesMoveOneStepPerFrame) {
  auto state = std::make_unique<RunState>();
  state->RightPos[W][1] = -60.0L;           // slot 4
  state->ExitPos[Approach::N][7] = -20.0L;  // slot 2
  state->StraightPos[W][3] = -1980.0L;      // a preset entry: slot 100
  for (state->FrameNumber = 1; state->FrameNumber <= kFrameCount; ++state->FrameNumber) {
    NoteZoneEntries(*state);
    AdvanceVehicles(*state);
  }
  EXPECT_EQ(state->RightPos[W][1], 2020.0L - 20 * 4);
  EXPECT_EQ(state->ExitPos[Approach::N][7], 2020.0L - 20 * 2);
  EXPECT_EQ(state->StraightPos[W][3], 20.0L) << "never reaches the zone";
  EXPECT_EQ(state->RightPos[W][101], 0.0L) << "entries past 100 never move";
}

TEST(FrameProgress, PercentRoundsHalvesToEven) {
  const struct {
    int frame, percent;
  } cases[] = {{1, 0}, {10, 0}, {11, 1}, {30, 2}, {50, 2}, {70, 4}, {1000, 50}, {1999, 100}, {2000, 100}};
  for (const auto& c : cases) EXPECT_EQ(ProgressPercentOfFrame(c.frame), c.percent) << "frame " << c.frame;
}

}  // namespace
