#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>

#include "platform/drawing_surface.h"

// The drawing surface on a Qt raster image, pixel-exact and without antialiasing: shapes are
// rasterised here, by the conventions of DrawingSurface, so every machine draws the same
// pixels; only text goes through QPainter, in DejaVu Sans, which the project installs.
//
// Shapes, with a box [x1, x2) x [y1, y2) after ordering its corners:
// - Rectangle fills the box; a solid pen draws its outermost pixels black.
// - Ellipse fills the pixels whose centres lie inside the ellipse inscribed in the box; a
//   solid pen draws black those filled pixels that touch an unfilled one.
// - Arc draws, of that outline, the pixels whose centres lie on the counterclockwise sweep.
// - A box without area draws nothing.
class RasterSurface final : public DrawingSurface {
 public:
  RasterSurface();

  const QImage& Image() const { return image_; }

  void SetBrushColour(Rgb colour) override { brush_ = colour; }
  void SetPenStyle(PenStyle style) override { pen_ = style; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override { current_ = {x, y}; }
  void LineTo(int x, int y) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void TextOut(int x, int y, std::string_view text) override;

  // The surface's default font: DejaVu Sans at 11 pixels, no antialiasing.
  static QFont DefaultFont();

 private:
  void Plot(int x, int y, Rgb colour);
  void FillSpan(int y, int xFrom, int xTo, Rgb colour);  // [xFrom, xTo)

  QImage image_;
  QFont font_;
  Rgb brush_ = kSilver;
  PenStyle pen_ = PenStyle::Solid;
  QPoint current_{0, 0};
};
