#include "platform/qt/raster_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/shape_raster_surface.h"
#include "tests/pixels.h"

namespace {

using PenStyle = DrawingSurface::PenStyle;
constexpr Rgb kRedBrush{255, 0, 0};

// The shapes as the page draws them: into RGBA bytes, the layout of a browser canvas.
class RgbaShapeSurface final : public ShapeRasterSurface {
 public:
  RgbaShapeSurface() : pixels_(kWidth * kHeight, PackedRgba(kSilver)), shapes_(pixels_.data(), PackedRgba) {}

  QImage Image() const {
    return QImage(reinterpret_cast<const uchar*>(pixels_.data()), kWidth, kHeight, 4 * kWidth,
                  QImage::Format_RGBA8888);
  }

  void TextOut(int, int, std::string_view) override {}  // the browser letters the page's text

 private:
  ShapeRaster& Shapes() override { return shapes_; }

  std::vector<std::uint32_t> pixels_;
  ShapeRaster shapes_;
};

// Every case of shapes runs on the desktop's surface and on the page's pixel layout: the two
// must draw the same pixels.
template <typename Surface>
class RasterSurfaceTest : public testing::Test {
 protected:
  Rgb At(int x, int y) const { return PixelAt(this->surface_.Image(), x, y); }
  Surface surface_;
};
using Surfaces = testing::Types<RasterSurface, RgbaShapeSurface>;
TYPED_TEST_SUITE(RasterSurfaceTest, Surfaces);

TYPED_TEST(RasterSurfaceTest, FreshSurfaceIsSilverAllOver) {
  EXPECT_EQ(this->surface_.Image().size(), QSize(800, 800));
  EXPECT_EQ(CountPixels(this->surface_.Image(), 0, 0, 800, 800, kSilver), 800 * 800);
}

TYPED_TEST(RasterSurfaceTest, RectangleLeavesRightAndBottomEdgesOutside) {
  this->surface_.SetBrushColour(kRedBrush);
  this->surface_.Rectangle(10, 20, 15, 24);  // pixels x 10..14, y 20..23
  EXPECT_EQ(this->At(10, 20), kBlackPixel);
  EXPECT_EQ(this->At(14, 23), kBlackPixel);
  EXPECT_EQ(this->At(12, 22), kRedBrush);
  EXPECT_EQ(this->At(15, 22), kSilver);
  EXPECT_EQ(this->At(12, 24), kSilver);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 0, 0, 800, 800, kSilver), 800 * 800 - 20);
}

TYPED_TEST(RasterSurfaceTest, RectangleCornersMayComeInEitherOrderAndAClearPenOnlyFills) {
  this->surface_.SetPenStyle(PenStyle::Clear);
  this->surface_.SetBrushColour(kRedBrush);
  this->surface_.Rectangle(15, 24, 10, 20);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 10, 20, 15, 24, kRedBrush), 20);
  this->surface_.Rectangle(30, 30, 35, 30);  // no height: nothing
  EXPECT_EQ(CountPixels(this->surface_.Image(), 25, 25, 40, 40, kSilver), 15 * 15);
}

TYPED_TEST(RasterSurfaceTest, LineLeavesItsEndPointOut) {
  this->surface_.MoveTo(5, 5);
  this->surface_.LineTo(9, 5);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 5, 5, 9, 6, kBlackPixel), 4);
  EXPECT_EQ(this->At(9, 5), kSilver);
  this->surface_.LineTo(9, 1);  // on from the last end point, upwards
  EXPECT_EQ(this->At(9, 5), kBlackPixel);
  EXPECT_EQ(this->At(9, 2), kBlackPixel);
  EXPECT_EQ(this->At(9, 1), kSilver);
}

TYPED_TEST(RasterSurfaceTest, DiagonalLineStepsOnePixelAtATime) {
  this->surface_.MoveTo(100, 100);
  this->surface_.LineTo(110, 120);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 100, 100, 111, 121, kBlackPixel), 20);
  EXPECT_EQ(this->At(100, 100), kBlackPixel);
  EXPECT_EQ(this->At(110, 120), kSilver);
}

TYPED_TEST(RasterSurfaceTest, SmallEllipseIsARoundDotInsideItsBox) {
  this->surface_.SetPenStyle(PenStyle::Clear);
  this->surface_.SetBrushColour(kRedBrush);
  this->surface_.Ellipse(20, 30, 26, 36);
  // Rows of 4, 6, 6, 6, 6 and 4 pixels: the box's corners stay silver.
  EXPECT_EQ(CountPixels(this->surface_.Image(), 20, 30, 26, 36, kRedBrush), 32);
  for (auto [x, y] : {std::pair{20, 30}, {25, 30}, {20, 35}, {25, 35}}) EXPECT_EQ(this->At(x, y), kSilver);
  EXPECT_EQ(this->At(21, 30), kRedBrush);
  EXPECT_EQ(this->At(20, 31), kRedBrush);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 19, 29, 27, 37, kRedBrush), 32) << "nothing outside the box";
}

TYPED_TEST(RasterSurfaceTest, EllipsePartlyOffTheSurfaceIsClipped) {
  this->surface_.SetPenStyle(PenStyle::Clear);
  this->surface_.SetBrushColour(kRedBrush);
  this->surface_.Ellipse(-1, 401, 5, 407);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 0, 401, 5, 407, kRedBrush), 32 - 4);
  this->surface_.Ellipse(997, 997, 1003, 1003);  // off the surface altogether: draws nothing
  this->surface_.Ellipse(798, 798, 804, 804);    // the corner of its box on it: 3 pixels, not (798, 798)
  EXPECT_EQ(CountPixels(this->surface_.Image(), 0, 0, 800, 800, kRedBrush), 32 - 4 + 3);
  EXPECT_EQ(PixelAt(this->surface_.Image(), 798, 798), kSilver);
}

TYPED_TEST(RasterSurfaceTest, ArcRunsCounterclockwiseFromTheFirstRayToTheSecond) {
  // The quarter of the circle round (360, 360) that faces down and right.
  this->surface_.Arc(390, 390, 330, 330, 360, 390, 390, 360);
  EXPECT_EQ(this->At(389, 360), kBlackPixel);  // on the ray to the right
  EXPECT_EQ(this->At(360, 389), kBlackPixel);  // on the ray downwards
  EXPECT_EQ(this->At(381, 380), kBlackPixel);  // half way round
  EXPECT_EQ(this->At(330, 359), kSilver);      // the left of the circle is not swept
  EXPECT_EQ(this->At(359, 330), kSilver);
  EXPECT_EQ(CountPixels(this->surface_.Image(), 330, 330, 360, 390, kBlackPixel), 0);
  const int quarter = CountPixels(this->surface_.Image(), 360, 360, 390, 390, kBlackPixel);
  EXPECT_GT(quarter, 30);
  EXPECT_LT(quarter, 60);
}

TEST(QtRasterSurfaceTest, TextStandsOnAnOpaqueBoxOfTheBrushColour) {
  RasterSurface surface_;
  const auto At = [&](int x, int y) { return PixelAt(surface_.Image(), x, y); };
  surface_.SetBrushColour(kRedBrush);
  surface_.TextOut(10, 10, "PERCENT 5");
  EXPECT_EQ(At(10, 10), kRedBrush);  // top-left corner of the text box
  const int black = CountPixels(surface_.Image(), 10, 10, 110, 30, kBlackPixel);
  const int red = CountPixels(surface_.Image(), 10, 10, 110, 30, kRedBrush);
  EXPECT_GT(black, 20);
  EXPECT_GT(red, 200);
  EXPECT_EQ(CountPixels(surface_.Image(), 0, 0, 800, 10, kSilver), 8000) << "nothing above the text's top";
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 800; ++x) {
      const Rgb p = At(x, y);
      ASSERT_TRUE(p == kSilver || p == kRedBrush || p == kBlackPixel)
          << "no antialiased pixels: " << x << "," << y;
    }
  }
}

}  // namespace
