/*
 * Checks how a run is prepared: the surface and focus, the seed, the start positions, the counts
 * of the run window and the catch-up each straight vehicle is assigned. Preparing fills lists of
 * slot numbers per movement, turns them into positions, and then searches the merging stream's
 * rail list for a gap for each straight vehicle. The lists count from 1 and are not fully cleared
 * between runs, so what an earlier run left can change a later one. Some tests therefore prepare
 * one state twice, and others build the lists by hand.
 */
#include "sim/run_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/manual_clock.h"
#include "tests/mock_window_port.h"
#include "tests/recording_surface.h"

namespace {

using testing::ByMove;
using testing::InSequence;
using testing::Return;

constexpr Approach W = Approach::W, S = Approach::S;

// Each test gets a new fixture and so a zeroed state, but within a test the state lives on: a
// second Prepare works on what the first one left.
class RunSetupTest : public testing::Test {
 protected:
  void Prepare(const MixSet& mixes, std::uint32_t seed) { PrepareRun(*state_, mixes, nullptr, clock_, seed); }

  std::unique_ptr<RunState> state_ = std::make_unique<RunState>();
  ManualClock clock_;
};

TEST_F(RunSetupTest, ProgramStartsFromTheZeroState) {
  // Nothing is prepared here: these are the values of a newly made state. Later tests rely on
  // these zeros, since a list entry still at 0 gets the start position 20.
  const RunState& s = *state_;
  for (Approach a : kApproaches) {
    EXPECT_EQ(s.StraightCount[a] + s.RightCount[a] + s.ExitCount[a] + s.SpaceCount[a], 0);
    EXPECT_EQ(s.WindowStraightCount[a] + s.WindowRightCount[a] + s.WindowExitCount[a] + s.WindowSpaceCount[a],
              0);
    for (int k = 1; k <= kSlotsPerStream; ++k) {
      ASSERT_EQ(s.StraightList[a][k], 0);
      ASSERT_EQ(s.RailList[a][k], 0);
      ASSERT_EQ(s.CatchUp[a][k], 0.0L);
    }
    for (int k = 1; k <= kPositionCapacity; ++k) ASSERT_EQ(s.StraightPos[a][k], 0.0L);
  }
  for (Movement m : kVehicleMovements) EXPECT_EQ(VehicleColourOf(s.VehicleColour, W, m), (Rgb{0, 0, 0}));
  EXPECT_EQ(s.FrameNumber, 0);
  EXPECT_EQ(s.FrameDelay, 0);
  EXPECT_FALSE(s.StopRequested);
  EXPECT_EQ(s.Surface, nullptr);
}

TEST_F(RunSetupTest, MakesAFreshSurfaceThenFocusesStop) {
  // A StrictMock fails on any call besides the two expected ones.
  testing::StrictMock<MockWindowPort> window;
  {
    InSequence order;
    EXPECT_CALL(window, MakeFreshSurface()).WillOnce(Return(ByMove(std::make_unique<RecordingSurface>())));
    EXPECT_CALL(window, FocusStopButton());
  }
  // Values as an earlier run could leave them: the stop request must be cleared, and the delay
  // must stay.
  state_->StopRequested = true;
  state_->FrameDelay = 37;
  clock_.localMs = 12'345'678;
  PrepareRun(*state_, DefaultMixSet(), &window, clock_, 0);

  EXPECT_NE(state_->Surface, nullptr);
  EXPECT_FALSE(state_->StopRequested);
  EXPECT_EQ(state_->FrameDelay, 37) << "the speed of the previous run carries over";
  EXPECT_EQ(state_->LastFrameTime, 12'345'678);
  EXPECT_EQ(state_->FrameNumber, 1);
  EXPECT_EQ(state_->CatchUpLimit, 100);
  EXPECT_EQ(state_->VehicleColour.Orange, (Rgb{255, 127, 0}));
  EXPECT_EQ(state_->VehicleColour.BlueGreen, (Rgb{0, 127, 127}));
}

TEST_F(RunSetupTest, WithoutAWindowTheRunHasNoSurface) {
  // A surface left from a run with a window must be dropped, not drawn on again.
  state_->Surface = std::make_unique<RecordingSurface>();
  Prepare(DefaultMixSet(), 0);
  EXPECT_EQ(state_->Surface, nullptr);
}

TEST_F(RunSetupTest, SeedsFromTheUtcClockUnlessASeedIsGiven) {
  // The seed is the UTC clock's milliseconds, so giving that number explicitly must lead to the
  // same streams.
  clock_.utcMs = 43'200'123;
  PrepareRun(*state_, DefaultMixSet(), nullptr, clock_);
  auto seeded = std::make_unique<RunState>();
  PrepareRun(*seeded, DefaultMixSet(), nullptr, clock_, 43'200'123u);
  for (Approach a : kApproaches) {
    for (int k = 1; k <= kSlotsPerStream; ++k) ASSERT_EQ(state_->RailList[a][k], seeded->RailList[a][k]);
  }
}

TEST_F(RunSetupTest, StartPositionsFollowTheSlots) {
  Prepare(DefaultMixSet(), 0);
  EXPECT_EQ(state_->StraightPos[W][1], 0.0L);    // slot 1
  // A slot starts at 20 - 20 × slot, so slot 4 gives 20 - 80 = -60. Vehicles in later slots start
  // further back.
  EXPECT_EQ(state_->StraightPos[W][3], -60.0L);  // slot 4
  EXPECT_EQ(state_->ExitPos[W][1], -40.0L);      // slot 3
  EXPECT_EQ(state_->RailPos[W][6], -120.0L);     // slot 7
  for (Approach a : kApproaches) {
    // The position arrays are longer than a stream, and the entries past it are left at 0, not at
    // the 20 that an empty list entry would give.
    for (int k = kSlotsPerStream + 1; k <= kPositionCapacity; ++k) ASSERT_EQ(state_->RailPos[a][k], 0.0L);
  }
}

TEST_F(RunSetupTest, ShortListsReadSlot100AndStartFarBack) {
  MixSet mixes = DefaultMixSet();
  Prepare(mixes, 0);  // an earlier run with straight vehicles on W
  // Remembered to show below that preparing again leaves this entry alone.
  const int leftOver = state_->StraightList[W][150];
  mixes[W] = {0, 50, 25};
  Prepare(mixes, 0);

  EXPECT_EQ(state_->StraightCount[W], 0);
  EXPECT_EQ(state_->WindowStraightCount[W], 0);
  for (int k = 1; k <= 100; ++k) {
    // The first 100 entries are preset to slot 100 before a stream fills them, so a movement with
    // no vehicles reads 100 there: 20 - 20 × 100 = -1980.
    ASSERT_EQ(state_->StraightList[W][k], 100);
    ASSERT_EQ(state_->StraightPos[W][k], -1980.0L);
  }
  EXPECT_EQ(state_->StraightList[W][150], leftOver) << "entries past 100 are not cleared";
  EXPECT_EQ(state_->WindowSpaceCount[W], 100 - state_->WindowRightCount[W] - state_->WindowExitCount[W]);
}

TEST_F(RunSetupTest, NeverFilledEntriesStartAtTwenty) {
  MixSet mixes = DefaultMixSet();
  mixes[W] = {0, 0, 5};
  Prepare(mixes, 3);
  EXPECT_EQ(state_->StraightList[W][500], 0);
  // Entry 500 lies past the preset ones and was never filled, so its slot is 0 and its position 20
  // - 20 × 0.
  EXPECT_EQ(state_->StraightPos[W][500], 20.0L);
}

// One mix used for all four approaches, with the window counts it must give. The four counts add
// up to 100.
struct WindowCase {
  const char* what;
  MovementMix mix;
  int straight, right, exit, spaces;
};

TEST_F(RunSetupTest, RunWindowCountsForWholeStreamsOfOneKind) {
  const WindowCase cases[] = {
      {"every slot straight: slot 100 counts as a space", {100, 0, 0}, 99, 0, 0, 1},
      {"every slot right", {0, 100, 0}, 0, 99, 0, 1},
      {"every slot exit", {0, 0, 100}, 0, 0, 99, 1},
      {"every slot a space", {0, 0, 0}, 0, 0, 0, 100},
  };
  for (const WindowCase& c : cases) {
    // These mixes leave nothing to chance, so the counts do not depend on the seed.
    Prepare(MixSet{{c.mix, c.mix, c.mix, c.mix}}, 1);
    for (Approach a : kApproaches) {
      EXPECT_EQ(state_->WindowStraightCount[a], c.straight) << c.what;
      EXPECT_EQ(state_->WindowRightCount[a], c.right) << c.what;
      EXPECT_EQ(state_->WindowExitCount[a], c.exit) << c.what;
      EXPECT_EQ(state_->WindowSpaceCount[a], c.spaces) << c.what;
    }
  }
}

TEST_F(RunSetupTest, RunWindowCountsAreTheVehiclesInSlotsOneTo99) {
  // The last seed is above 2,147,483,647, the largest signed 32-bit number, so a seed squeezed
  // through an int would show.
  for (std::uint32_t seed : {0u, 1u, 77u, 4'000'000'000u}) {
    MixSet mixes = DefaultMixSet();
    mixes[S] = {30, 10, 5};  // few exits: their list is shorter than 100
    Prepare(mixes, seed);
    for (Approach a : kApproaches) {
      int counts[3] = {0, 0, 0};
      for (Movement m : kVehicleMovements) {
        const int total = m == Movement::Straight ? state_->StraightCount[a]
                          : m == Movement::Right  ? state_->RightCount[a]
                                                  : state_->ExitCount[a];
        // Counts list entries below slot 100, adding each comparison as 0 or 1. It stops at the
        // movement's total, because the entries after it are presets or left over from an earlier
        // run.
        for (int k = 1; k <= total; ++k) counts[static_cast<int>(m)] += MovementList(*state_, a, m)[k] < 100;
      }
      EXPECT_EQ(state_->WindowStraightCount[a], counts[0]) << "seed " << seed;
      EXPECT_EQ(state_->WindowRightCount[a], counts[1]) << "seed " << seed;
      EXPECT_EQ(state_->WindowExitCount[a], counts[2]) << "seed " << seed;
      EXPECT_EQ(state_->WindowSpaceCount[a], 100 - counts[0] - counts[1] - counts[2]);
    }
  }
}

// A hand-made catch-up fixture: W's straight vehicles in the given slots, S's rail list in
// the given slots, every other entry as a fresh program leaves it.
class CatchUpSearchTest : public RunSetupTest {
 protected:
  // Runs the steps in the order they depend on each other: presets first, then the given slots
  // over them, then positions from the lists, and last the search, which compares positions. Slots
  // written after ComputeStartPositions would have no effect on the search.
  void Search(const std::vector<int>& straightSlots, const std::vector<int>& railSlots) {
    state_->CatchUpLimit = 100;
    PresetMovementLists(*state_);
    for (std::size_t k = 0; k < straightSlots.size(); ++k) state_->StraightList[W][k + 1] = straightSlots[k];
    for (std::size_t k = 0; k < railSlots.size(); ++k) state_->RailList[S][k + 1] = railSlots[k];
    ComputeStartPositions(*state_);
    AssignCatchUps(*state_, W);
  }
  std::vector<long double> CatchUps(int count) const {
    std::vector<long double> values;
    for (int k = 1; k <= count; ++k) values.push_back(state_->CatchUp[W][k]);
    return values;
  }
};

// Both ends are included: Slots(1, 1000) fills 1000 entries.
std::vector<int> Slots(int from, int to) {
  std::vector<int> slots;
  for (int s = from; s <= to; ++s) slots.push_back(s);
  return slots;
}

TEST_F(CatchUpSearchTest, TakesTheFirstEntryAtMostFourSlotsAhead) {
  Search({10, 11, 12}, Slots(1, 1000));
  // The catch-up is 20 × (own slot - rail slot) and must be below the limit of 100. For slot 10,
  // rail slot 5 gives exactly 100 and is passed over; slot 6 gives 80 and is taken.
  EXPECT_EQ(CatchUps(3), (std::vector<long double>{80, 80, 80}));  // slots 6, 7, 8
  EXPECT_EQ(state_->RailSkip[1], 5);
  // The entry taken is the vehicle's number plus its skip: vehicle 3 takes entry 3 + 5 = 8.
  EXPECT_EQ(state_->RailSkip[3], 5);
}

TEST_F(CatchUpSearchTest, EntriesBehindTheVehicleQualifyWithNegativeCatchUp) {
  Search({1, 2, 3}, {5, 10, 20, 30, 40});
  // Each vehicle takes the next entry, however far behind it is: slot 3 with rail slot 20 gives 20
  // × (3 - 20) = -340. There is no lower limit.
  EXPECT_EQ(CatchUps(3), (std::vector<long double>{-80, -160, -340}));
}

TEST_F(CatchUpSearchTest, EachVehicleGetsAnEntryOfItsOwnInSlotOrder) {
  Search({5, 6, 7, 8}, {2, 3, 9, 12, 13, 14});
  // slot 5 takes rail slot 2 (60); slot 6 takes 3 (60); slot 7 takes 9 (-40); slot 8 takes 12.
  EXPECT_EQ(CatchUps(4), (std::vector<long double>{60, 60, -40, -80}));
}

TEST_F(CatchUpSearchTest, AVehicleThatFindsNoEntryKeepsTheLastDifferenceAndTheNextStartsAfresh) {
  Search({500, 501}, Slots(1, 1000));
  // 101 tries reach rail entry 101 (slot 101): 20 x (500 - 101).
  EXPECT_EQ(state_->CatchUp[W][1], 7980.0L);
  // This 0 is a reset and not a find at entry 1; only the catch-up, far above 100, tells that the
  // search failed.
  EXPECT_EQ(state_->RailSkip[1], 0);
  // Vehicle 2 searches again from entry 2 and reaches entry 102.
  EXPECT_EQ(state_->CatchUp[W][2], 20.0L * (501 - 102));
}

TEST_F(CatchUpSearchTest, SearchReadsPastTheFilledRailListIntoLeftOverEntries) {
  // Only entry 1 of S's rail list is filled; entries past it hold 0 and so start at 20.
  Search({1, 3, 6}, {1});
  EXPECT_EQ(state_->CatchUp[W][1], 0.0L);                   // rail slot 1
  EXPECT_EQ(state_->CatchUp[W][2], 20.0L - (20 - 20 * 3));  // left-over entry at 20: 60
  // The vehicle in slot 6 starts at -100, so each left-over entry at 20 gives 120, which is not
  // below the limit.
  EXPECT_GE(state_->CatchUp[W][3], 100.0L);                 // slot 6 is out of reach of 20
}

TEST_F(RunSetupTest, MergingStreamOfOnlyRightTurnersOnTheFirstRun) {
  MixSet mixes = DefaultMixSet();
  mixes[S] = {0, 100, 0};  // S's rail list stays unfilled: every entry 0, position 20
  Prepare(mixes, 5);
  AssignCatchUps(*state_, W);  // again, so that RailSkip shows W's search rather than N's
  for (int k = 1; k <= 100; ++k) {
    const int slot = state_->StraightList[W][k];
    // Against an entry at 20 the catch-up is 20 - (20 - 20 × slot) = 20 × slot. Slot 4 gives 80
    // and is accepted; slot 5 gives 100 and is not.
    if (slot <= 4) {
      EXPECT_EQ(state_->CatchUp[W][k], 20.0L * slot) << "slot " << slot;
    } else {
      EXPECT_GE(state_->CatchUp[W][k], 100.0L) << "slot " << slot;
      EXPECT_EQ(state_->RailSkip[k], 0);
    }
  }
}

TEST_F(RunSetupTest, MergingStreamOfOnlyRightTurnersSeesTheEarlierRunsRailList) {
  Prepare(DefaultMixSet(), 5);
  MixSet mixes = DefaultMixSet();
  mixes[S] = {0, 100, 0};
  Prepare(mixes, 5);
  // The first straight vehicles now find the rail entries of the earlier run's S stream.
  EXPECT_LT(state_->CatchUp[W][1], 100.0L);
  EXPECT_LT(state_->CatchUp[W][10], 100.0L);
  // The same mixes and seed on a new state, to show that the difference comes from the earlier run
  // alone.
  auto fresh = std::make_unique<RunState>();
  PrepareRun(*fresh, mixes, nullptr, clock_, 5);
  EXPECT_GE(fresh->CatchUp[W][10], 100.0L);
}

TEST_F(RunSetupTest, CatchUpsAreMultiplesOf20AndAtMost80WhenFound) {
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    Prepare(DefaultMixSet(), seed * 1'000'003u);
    for (Approach a : kApproaches) {
      for (int k = 1; k <= 100; ++k) {
        const long double c = state_->CatchUp[a][k];
        // The exact comparison holds because these positions are whole numbers, which a long
        // double stores without rounding.
        ASSERT_EQ(std::fmod(c, 20.0L), 0.0L) << c;
        // A catch-up of 100 or more means that no gap was found. Below 100, the largest multiple
        // of 20 is 80.
        if (c < 100) {
          ASSERT_LE(c, 80.0L);
        }
      }
    }
  }
}

}  // namespace
