/*
 * Checks LaneShift, the sideways offset of a lane change, and the pixel tables that
 * BuildMovementPaths fills. LaneShift is compared with hand-written ranges and needs no tables.
 * The fixture builds one set of tables before its first test, and its tests read them through At:
 * one compares chosen pixels, the others check rules over whole paths. The test that builds again
 * fills tables of its own, so the shared set stays unchanged and the order of the tests does not
 * matter.
 */
#include "geometry/movement_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// A stretch of steps k, both ends included, over which LaneShift keeps one value.
struct ShiftRange {
  int value, kFrom, kTo;
};

// Amplitude 6. The ranges join without a gap from 1 to 94, so no k in between goes unchecked. W
// Right shows the same 94 steps at 125 to 218: y starts at 404 and ends at 404 + 6 = 410.
constexpr ShiftRange kTurnLaneShift[] = {{0, 1, 16},  {1, 17, 30}, {2, 31, 41}, {3, 42, 52},
                                         {4, 53, 63}, {5, 64, 77}, {6, 78, 94}};
// Amplitude 12 over the same 94 steps; W Exit goes from y 404 to 404 + 12 = 416.
constexpr ShiftRange kExitLaneShift[] = {{0, 1, 11},   {1, 12, 20},  {2, 21, 27}, {3, 28, 33}, {4, 34, 39},
                                         {5, 40, 44},  {6, 45, 49},  {7, 50, 54}, {8, 55, 60}, {9, 61, 66},
                                         {10, 67, 73}, {11, 74, 82}, {12, 83, 94}};

// The reference to the array keeps its length, so one function can loop over tables of 7 and of 13
// rows.
void ExpectShiftRanges(int amplitude, const auto& ranges) {
  for (const ShiftRange& r : ranges) {
    for (int k = r.kFrom; k <= r.kTo; ++k)
      EXPECT_EQ(LaneShift(amplitude, k), r.value) << "A " << amplitude << ", k " << k;
  }
}

TEST(LaneShift, TurnLaneRangesOverAllSteps) { ExpectShiftRanges(6, kTurnLaneShift); }
TEST(LaneShift, ExitLaneRangesOverAllSteps) { ExpectShiftRanges(12, kExitLaneShift); }

class MovementPathsTest : public testing::Test {
 protected:
  // GoogleTest calls this once, before the suite's first test. At dereferences paths_, which is
  // null until then.
  static void SetUpTestSuite() {
    paths_ = std::make_unique<MovementPaths>();
    BuildMovementPaths(*paths_);
  }
  static PathPoint At(Approach a, Movement m, int step) { return PathPointAt(*paths_, a, m, step); }
  static std::unique_ptr<MovementPaths> paths_;
};
std::unique_ptr<MovementPaths> MovementPathsTest::paths_;

struct TellingPoint {
  const char* what;
  Approach approach;
  Movement movement;
  int step;
  PathPoint pixel;
};

constexpr Approach W = Approach::W, S = Approach::S, E = Approach::E, N = Approach::N;
constexpr Movement Straight = Movement::Straight, Right = Movement::Right, Exit = Movement::Exit;

// The approaches are quarter turns of one another: (x, y) becomes (y, 800 - x) from W to S, S to E
// and E to N. The turn ends at (390, 440) for W, so at (440, 410) for S, (410, 360) for E and
// (360, 390) for N. A changed W row therefore usually means changing its three counterparts.
constexpr TellingPoint kTellingPoints[] = {
    {"W Right full turn-lane offset", W, Right, 218, {218, 410}},
    {"W Right last step before turn", W, Right, 360, {360, 410}},
    {"W Right first turn step", W, Right, 361, {361, 410}},
    {"W Right in the turn", W, Right, 374, {374, 413}},
    {"W Right in the turn", W, Right, 381, {379, 417}},
    {"W Right in the turn", W, Right, 382, {380, 418}},
    {"W Right end of turn", W, Right, 407, {390, 440}},
    {"W Right after turn joins without jump", W, Right, 408, {390, 441}},
    {"W Right before merge", W, Right, 549, {390, 582}},
    {"W Right merged", W, Right, 643, {396, 676}},
    {"W Right last step", W, Right, 767, {396, 800}},
    {"S Right last step", S, Right, 767, {800, 404}},
    {"E Right ends on the top row", E, Right, 767, {404, 0}},
    {"N Right ends on the left column", N, Right, 767, {0, 396}},
    {"W Exit last step", W, Exit, 323, {323, 416}},
    {"S Exit last step", S, Exit, 323, {416, 477}},
    {"E Exit last step", E, Exit, 323, {477, 384}},
    {"N Exit last step", N, Exit, 323, {384, 323}},
    {"W Straight last step", W, Straight, 799, {799, 404}},
    {"S Straight first step", S, Straight, 1, {404, 799}},
    {"E Straight first step", E, Straight, 1, {799, 396}},
    {"N Straight first step", N, Straight, 1, {396, 1}},
    {"W Right still on main lane", W, Right, 124, {124, 404}},
    {"W Right shift starts at offset 0", W, Right, 125, {125, 404}},
    {"W Exit still on main lane", W, Exit, 124, {124, 404}},
    {"W Exit shift starts at offset 0", W, Exit, 125, {125, 404}},
    {"W Exit full exit-lane offset", W, Exit, 218, {218, 416}},
    {"S Right turn centre quarter", S, Right, 407, {440, 410}},
    {"E Right turn end", E, Right, 407, {410, 360}},
    {"N Right turn end", N, Right, 407, {360, 390}},
};

TEST_F(MovementPathsTest, TellingPoints) {
  for (const TellingPoint& t : kTellingPoints) {
    const PathPoint p = At(t.approach, t.movement, t.step);
    EXPECT_EQ(p, t.pixel) << t.what << " (step " << t.step << "): got (" << p.X << ", " << p.Y << ")";
  }
}

TEST_F(MovementPathsTest, StepsOutsideEveryPathAreOffSurface) {
  // Indexed by the number of the movement, so the order here must follow the values of Movement.
  const int lastStep[] = {kLastStraightStep, kLastRightStep, kLastExitStep};
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements) {
      const int last = lastStep[static_cast<int>(m)];
      // Without this, a table left wholly off the surface would pass the loop below.
      EXPECT_NE(At(a, m, last), kOffSurfacePoint);
      for (int s = last + 1; s <= kPathSteps; ++s) ASSERT_EQ(At(a, m, s), kOffSurfacePoint) << s;
      // Steps below 1 or beyond the table must give the off-surface point too, not a read outside
      // the table.
      for (int s : {0, -1, kPathSteps + 1, 2'000'000}) EXPECT_EQ(At(a, m, s), kOffSurfacePoint) << s;
    }
  }
}

TEST_F(MovementPathsTest, EveryStepMovesAtMostOnePixelPerAxis) {
  const int lastStep[] = {kLastStraightStep, kLastRightStep, kLastExitStep};
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements) {
      // Starts at 2 because step 1 has no step before it. Standing still is allowed: W Right is at
      // (360, 410) at both 360 and 361. The loop also crosses the joints between straight, turn
      // and merge, where a wrong offset would show as a jump.
      for (int s = 2; s <= lastStep[static_cast<int>(m)]; ++s) {
        const PathPoint from = At(a, m, s - 1), to = At(a, m, s);
        ASSERT_LE(std::abs(to.X - from.X), 1)
            << ApproachLetter(a) << " movement " << static_cast<int>(m) << " step " << s;
        ASSERT_LE(std::abs(to.Y - from.Y), 1)
            << ApproachLetter(a) << " movement " << static_cast<int>(m) << " step " << s;
      }
    }
  }
}

TEST_F(MovementPathsTest, RightTurnersEndInTheMainLaneTheyJoin) {
  // From step 644 a Right path lies on the joined Straight path 33 steps further on.
  for (Approach a : kApproaches) {
    // Adding 3 modulo 4 goes one place back without a negative index: W joins N, S joins W.
    const Approach joined = kApproaches[(IndexOf(a) + 3) % kApproachCount];  // whose lane a joins
    // W Right is at (396, 676) at step 643, and N Straight, which starts at (396, 1), gets there
    // at step 676, 33 later. The last Right step, 767, would need Straight step 800, past its end
    // at 799, so the loop stops at 766.
    for (int s = 644; s + 33 <= kLastStraightStep; ++s) {
      ASSERT_EQ(At(a, Right, s), At(joined, Straight, s + 33)) << ApproachLetter(a) << " step " << s;
    }
  }
}

TEST_F(MovementPathsTest, BuildingAgainGivesIdenticalTables) {
  auto again = std::make_unique<MovementPaths>();
  BuildMovementPaths(*again);
  // Building over filled tables shows whether anything left from the first build changes the
  // result.
  BuildMovementPaths(*again);
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements) {
      for (int s = 1; s <= kPathSteps; ++s) ASSERT_EQ(PathPointAt(*again, a, m, s), At(a, m, s));
    }
  }
}

}  // namespace
