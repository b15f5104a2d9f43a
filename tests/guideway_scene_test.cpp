/*
 * Checks the drawing of the guideway in two ways: as the list of calls made on a recording
 * surface, and as pixels on a raster surface. The call lists pin the order and the coordinates,
 * and the pixel tests show which edges and end points those coordinates really cover. The pixel
 * fixture draws the scene once before each of its tests.
 */
#include "geometry/guideway_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/qt/raster_surface.h"
#include "tests/pixels.h"
#include "tests/recording_surface.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

int CountStartingWith(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
}

TEST(GuidewayScene, FortyEightPrimitivesBoxesFirstArcsLastPenAndBrushUntouched) {
  RecordingSurface surface;
  DrawGuidewayScene(surface);
  const auto& calls = surface.calls;
  EXPECT_EQ(CountStartingWith(calls, "Rectangle"), 4);
  EXPECT_EQ(CountStartingWith(calls, "MoveTo"), 40);
  EXPECT_EQ(CountStartingWith(calls, "LineTo"), 40);
  EXPECT_EQ(CountStartingWith(calls, "Arc"), 4);
  // Each of the 40 lines takes two calls, so 48 primitives make 88 calls: boxes at 0 to 3, lines
  // at 4 to 83, arcs at 84 to 87.
  EXPECT_EQ(calls.size(), 4u + 80u + 4u) << "no pen or brush changes";
  EXPECT_EQ(calls.front(), "Rectangle 110 380 232 420");
  EXPECT_EQ(calls[3], "Rectangle 568 380 690 420");
  EXPECT_THAT(std::vector(calls.begin() + 4, calls.begin() + 6),
              ElementsAre("MoveTo 110 400", "LineTo 232 400"));
  EXPECT_THAT(std::vector(calls.end() - 6, calls.end() - 4), ElementsAre("MoveTo 218 404", "LineTo 582 404"));
  // The box from (330, 410) to (390, 470) has its centre at (360, 440). The arc joins its
  // rightmost point to its topmost, the quarter nearest the crossing.
  EXPECT_EQ(calls.back(), "Arc 390 410 330 470 390 440 360 410");
}

TEST(GuidewayScene, CrossingSquareSetsItsOwnPenAndBrush) {
  RecordingSurface surface;
  DrawCrossingSquare(surface);
  // The two lines run in opposite directions. As a line leaves out its end point, the first misses
  // y = 410 and the second y = 390.
  EXPECT_THAT(surface.calls,
              ElementsAre("Pen solid", "Brush 192 192 192", "Rectangle 390 390 410 410", "Pen solid",
                          "MoveTo 396 390", "LineTo 396 410", "MoveTo 404 410", "LineTo 404 390"));
}

class ScenePixelsTest : public testing::Test {
 protected:
  void SetUp() override { DrawGuidewayScene(surface_); }
  Rgb At(int x, int y) const { return PixelAt(surface_.Image(), x, y); }
  RasterSurface surface_;
};

TEST_F(ScenePixelsTest, BoxesHaveBlackEdgesSilverInsidesAndOpenRightAndBottomEdges) {
  EXPECT_EQ(At(110, 380), kBlackPixel);  // W box, top-left corner
  // A box given as 110 to 232 by 380 to 420 covers x up to 231 and y up to 419.
  EXPECT_EQ(At(231, 419), kBlackPixel);  // its bottom-right corner, inside the box
  EXPECT_EQ(At(232, 387), kSilver);      // right edge lies outside
  EXPECT_EQ(At(150, 420), kSilver);      // bottom edge lies outside
  EXPECT_EQ(At(150, 390), kSilver);      // inside
  EXPECT_EQ(At(150, 400), kBlackPixel);  // the box's centre line
}

TEST_F(ScenePixelsTest, LaneLinesLeaveTheirEndPointsOut) {
  EXPECT_EQ(At(0, 404), kBlackPixel);  // eastbound main lane from the left edge ...
  EXPECT_EQ(At(123, 404), kBlackPixel);
  EXPECT_EQ(At(124, 404), kSilver);  // ... ends before 124
  // This lane is drawn leftwards, so the end point left out is the one at the smaller x, 18.
  EXPECT_EQ(At(19, 384), kBlackPixel);
  EXPECT_EQ(At(18, 384), kSilver);
  EXPECT_EQ(At(404, 581), kBlackPixel);  // northbound through the crossing, (404, 218)-(404, 582)
  EXPECT_EQ(At(404, 582), kSilver);
}

TEST_F(ScenePixelsTest, TurnArcsFaceTheCrossingCentre) {
  // The radius is 30, so the arc's middle lies about 21 pixels right of and below the centre,
  // towards (400, 400).
  EXPECT_EQ(At(381, 380), kBlackPixel);  // N Right turn round (360, 360)
  EXPECT_EQ(At(338, 339), kSilver);      // its far side is not drawn
}

TEST_F(ScenePixelsTest, DrawingTheSceneTwiceGivesTheSamePicture) {
  // The copy is needed because the next call draws on the same surface.
  const QImage once = surface_.Image().copy();
  DrawGuidewayScene(surface_);
  EXPECT_EQ(surface_.Image(), once);
  const int black = CountPixels(once, 0, 0, 800, 800, kBlackPixel);
  // The two counts add up to the whole picture only if no edge is blended into an intermediate
  // shade.
  EXPECT_EQ(black + CountPixels(once, 0, 0, 800, 800, kSilver), 800 * 800) << "black on silver, nothing else";
}

}  // namespace
