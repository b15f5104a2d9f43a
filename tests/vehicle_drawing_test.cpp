/*
 * Checks how vehicles are painted on the guideway picture and wiped off again. RecordingSurface
 * lists the drawing calls as text, which pins their order and coordinates; RasterSurface paints
 * real pixels, which shows what covers what. Most tests start from WaitingState, where nothing is
 * visible, and move one or two vehicles in, so that each mark found can be traced to its position.
 */
#include "sim/vehicle_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "geometry/guideway_scene.h"
#include "platform/manual_clock.h"
#include "platform/qt/raster_surface.h"
#include "sim/run_setup.h"
#include "tests/pixels.h"
#include "tests/recording_surface.h"

namespace {

using testing::ElementsAre;

constexpr Approach W = Approach::W, N = Approach::N;

class VehicleDrawingTest : public testing::Test {
 protected:
  // The paths are built once, before the first test of the suite, and shared by all of them.
  static void SetUpTestSuite() {
    paths_ = std::make_unique<MovementPaths>();
    BuildMovementPaths(*paths_);
  }
  // A state with every vehicle waiting off the picture and the colours of a START.
  static std::unique_ptr<RunState> WaitingState() {
    auto state = std::make_unique<RunState>();
    state->VehicleColour = kVehicleColours;
    for (Approach a : kApproaches) {
      for (Movement m : kVehicleMovements) {
        // Negative positions draw nothing; vehicle 1 waits at -20, vehicle 2 at -40.
        for (int k = 1; k <= kMovedVehicles; ++k) Positions(*state, a, m)[k] = -20.0L * k;
      }
    }
    return state;
  }
  static std::unique_ptr<MovementPaths> paths_;
};
std::unique_ptr<MovementPaths> VehicleDrawingTest::paths_;

TEST_F(VehicleDrawingTest, MarkIsTwoDotsTwoStepsApartAndPositionsRoundHalfToEven) {
  // The rear dot lies on the rounded position and the front dot two steps ahead, each in a box
  // reaching 3 to either side. Both 1.5 and 2.5 round to 2, so the front centre is x = 4 (box 1 to
  // 7) and the rear one x = 2.
  const struct {
    long double position;
    const char* frontDot;
    const char* rearDot;
  } cases[] = {
      {0.0L, "Ellipse -1 401 5 407", "Ellipse 997 997 1003 1003"},  // rear dot on step 0: off the surface
      {0.5L, "Ellipse -1 401 5 407", "Ellipse 997 997 1003 1003"},
      {1.5L, "Ellipse 1 401 7 407", "Ellipse -1 401 5 407"},
      {2.5L, "Ellipse 1 401 7 407", "Ellipse -1 401 5 407"},
      {400.0L, "Ellipse 399 401 405 407", "Ellipse 397 401 403 407"},
  };
  for (const auto& c : cases) {
    RecordingSurface surface;
    DrawVehicleMark(surface, *paths_, W, Movement::Straight, c.position);
    EXPECT_THAT(surface.calls, ElementsAre(c.frontDot, c.rearDot)) << static_cast<double>(c.position);
  }
  RecordingSurface waiting;
  // This would round to 0, yet nothing is drawn: the sign counts before rounding.
  DrawVehicleMark(waiting, *paths_, W, Movement::Straight, -0.25L);
  EXPECT_TRUE(waiting.calls.empty());
  RecordingSurface exitEnd;
  // Near the path's end it is the front dot, on step 324, that goes off the surface, while the
  // rear one still shows at x = 322.
  DrawVehicleMark(exitEnd, *paths_, W, Movement::Exit, 322.0L);
  EXPECT_THAT(exitEnd.calls, ElementsAre("Ellipse 997 997 1003 1003", "Ellipse 319 413 325 419"));
}

TEST_F(VehicleDrawingTest, GroupsInOrderWithTheCrossingSquareAfterTheEastWestStraights) {
  auto state = WaitingState();
  RecordingSurface surface;
  // The square has to come after the east-west straights to hide them and before the other groups,
  // which pass over it. It sets a solid pen, so the clear one is set again for the dots that
  // follow.
  DrawVehicles(*state, surface, *paths_);
  // Nothing is on the picture, so only the pen, brushes and crossing square are recorded.
  EXPECT_THAT(surface.calls,
              ElementsAre("Pen clear", "Brush 0 255 0", "Brush 0 127 127",                // W, E Straight
                          "Pen solid", "Brush 192 192 192", "Rectangle 390 390 410 410",  // square
                          "Pen solid", "MoveTo 396 390", "LineTo 396 410", "MoveTo 404 410", "LineTo 404 390",
                          "Pen clear", "Brush 0 0 255", "Brush 0 0 0",            // W Right, Exit
                          "Brush 255 0 0", "Brush 255 255 0", "Brush 0 0 0",      // S
                          "Brush 0 255 255", "Brush 0 0 0",                       // E Right, Exit
                          "Brush 255 0 255", "Brush 255 127 0", "Brush 0 0 0"));  // N
}

TEST_F(VehicleDrawingTest, EraseCoversEveryMarkInSilverWithoutTheSquare) {
  auto state = WaitingState();
  state->StraightPos[W][1] = 100.0L;
  state->RightPos[N][1] = 5.0L;
  RecordingSurface surface;
  EraseVehicles(*state, surface, *paths_);
  // Only the two vehicles on the picture are wiped, both dots each, with one brush for all groups.
  EXPECT_THAT(surface.calls,
              ElementsAre("Brush 192 192 192", "Pen clear", "Ellipse 99 401 105 407",
                          "Ellipse 97 401 103 407", "Ellipse 393 4 399 10", "Ellipse 393 2 399 8"));
}

TEST_F(VehicleDrawingTest, CrossingSquareHidesEastWestStraightsButNotNorthSouthOnes) {
  auto state = WaitingState();
  state->StraightPos[W][1] = 400.0L;  // dots at (402, 404) and (400, 404)
  state->StraightPos[N][1] = 400.0L;  // dots at (396, 402) and (396, 400)
  RasterSurface surface;
  DrawGuidewayScene(surface);
  DrawVehicles(*state, surface, *paths_);
  const QImage& image = surface.Image();
  EXPECT_EQ(CountPixels(image, 390, 390, 410, 410, kVehicleColours.Green), 0);
  EXPECT_EQ(PixelAt(image, 396, 401), kVehicleColours.Pink);
  // N's front dot is centred on y = 402 and its box ends at 405, so the line shows again there.
  EXPECT_EQ(PixelAt(image, 396, 405), kBlackPixel) << "the square's lane line where no dot lies";
}

TEST_F(VehicleDrawingTest, VehicleAtPositionZeroShowsOneDotAtTheEntryEdge) {
  auto state = WaitingState();
  state->StraightPos[W][1] = 0.0L;
  RasterSurface surface;
  DrawVehicles(*state, surface, *paths_);
  // A whole dot covers 32 pixels, a 6 by 6 box without its corners. This box starts at x = -1, and
  // the column cut off by the edge holds 4 of them.
  EXPECT_EQ(CountPixels(surface.Image(), 0, 0, 800, 800, kVehicleColours.Green), 32 - 4);
  EXPECT_EQ(PixelAt(surface.Image(), 2, 404), kVehicleColours.Green);
}

TEST_F(VehicleDrawingTest, EraseAndSceneLeaveExactlyTheSceneAgain) {
  ManualClock clock;
  auto state = std::make_unique<RunState>();
  PrepareRun(*state, DefaultMixSet(), nullptr, clock, 3);
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements) {
      for (int k = 1; k <= kMovedVehicles; ++k) Positions(*state, a, m)[k] += 1500;  // a busy picture
    }
  }
  RasterSurface scene, surface;
  DrawGuidewayScene(scene);
  DrawGuidewayScene(surface);
  DrawVehicles(*state, surface, *paths_);
  // Without visible vehicles the comparison at the end would prove nothing.
  ASSERT_NE(surface.Image(), scene.Image());
  EraseVehicles(*state, surface, *paths_);
  // EraseVehicles leaves the pen clear, and the scene's lines need a solid one to come out as in
  // the first drawing.
  surface.SetPenStyle(DrawingSurface::PenStyle::Solid);
  DrawGuidewayScene(surface);
  // The crossing square is redrawn only by the next vehicle pass; outside it all is as before.
  DrawCrossingSquare(scene);
  DrawCrossingSquare(surface);
  EXPECT_EQ(surface.Image(), scene.Image());
}

}  // namespace
