#pragma once

#include <string_view>

#include "platform/colour.h"

// The off-screen picture every frame and the results are drawn on.
//
// Conventions, the same for every implementation:
// - 800 x 800 pixels, x to the right and y downward, (0, 0) the top-left pixel.
// - A fresh surface is filled with silver, and silver is its brush colour.
// - Boxes are given by two corners (x1, y1)-(x2, y2); the right and bottom edges lie outside,
//   so Rectangle(0, 0, 2, 2) covers exactly four pixels.
// - The pen is always black and one pixel wide; a clear pen draws no outline.
// - A line runs from the current point to its end point, the end point itself not drawn.
// - Arc runs counterclockwise (as seen on the screen) from the ray through the first point
//   to the ray through the second.
// - Fills, and the opaque background of text, use the brush colour.
class DrawingSurface {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 800;

  enum class PenStyle { Solid, Clear };

  virtual ~DrawingSurface() = default;

  virtual void SetBrushColour(Rgb colour) = 0;
  virtual void SetPenStyle(PenStyle style) = 0;

  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;

  // Text with its top-left at (x, y) in the surface's default font.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
};
