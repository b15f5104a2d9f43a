#pragma once

#include <cstdint>

#include "platform/colour.h"
#include "platform/drawing_surface.h"

// The shapes of a drawing surface, rasterised pixel-exact and without antialiasing into a
// kWidth x kHeight block of 32-bit pixels, row after row, that the surface owns. Every
// surface that must show the same pixels as another (the Qt raster, the page's canvas) draws
// its shapes here; only how a colour is packed into a pixel differs, and `pack` says that.
//
// Shapes, with a box [x1, x2) x [y1, y2) after ordering its corners:
// - Rectangle fills the box; a solid pen draws its outermost pixels black.
// - Ellipse fills the pixels whose centres lie inside the ellipse inscribed in the box; a
//   solid pen draws black those filled pixels that touch an unfilled one.
// - Arc draws, of that outline, the pixels whose centres lie on the counterclockwise sweep.
// - Lines are Bresenham's, the end point left out.
// - A box without area draws nothing; whatever falls off the surface is clipped.
class ShapeRaster {
 public:
  using Pack = std::uint32_t (*)(Rgb colour);

  ShapeRaster(std::uint32_t* pixels, Pack pack) : pixels_(pixels), pack_(pack), penPixel_(pack({0, 0, 0})) {}

  // Draws into `pixels` from now on: for a surface whose pixels may move.
  void SetPixels(std::uint32_t* pixels) { pixels_ = pixels; }

  void SetBrushColour(Rgb colour) { brush_ = colour; }
  Rgb BrushColour() const { return brush_; }
  void SetPenStyle(DrawingSurface::PenStyle style) { pen_ = style; }

  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { currentX_ = x, currentY_ = y; }
  void LineTo(int x, int y);
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  // Fills the box [x, x + width) x [y, y + height) with `colour`, clipped: text's background.
  void FillBox(int x, int y, int width, int height, Rgb colour);
  void Plot(int x, int y, Rgb colour);

 private:
  void PlotPacked(int x, int y, std::uint32_t pixel);
  void FillSpan(int y, int xFrom, int xTo, std::uint32_t pixel);  // [xFrom, xTo)

  std::uint32_t* pixels_;
  Pack pack_;
  std::uint32_t penPixel_;  // the pen is always black
  Rgb brush_ = kSilver;
  DrawingSurface::PenStyle pen_ = DrawingSurface::PenStyle::Solid;
  int currentX_ = 0, currentY_ = 0;
};
