#pragma once

#include "platform/drawing_surface.h"
#include "platform/shape_raster.h"

// A drawing surface whose shapes ShapeRaster draws: the desktop's Qt raster and the page's
// canvas are such surfaces, so they show the same pixels. Each letters text its own way and
// says where its pixels are, as Shapes(), which every shape asks for afresh.
class ShapeRasterSurface : public DrawingSurface {
 public:
  void SetBrushColour(Rgb colour) override { Shapes().SetBrushColour(colour); }
  void SetPenStyle(PenStyle style) override { Shapes().SetPenStyle(style); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Shapes().Rectangle(x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Shapes().Ellipse(x1, y1, x2, y2); }
  void MoveTo(int x, int y) override { Shapes().MoveTo(x, y); }
  void LineTo(int x, int y) override { Shapes().LineTo(x, y); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Shapes().Arc(x1, y1, x2, y2, x3, y3, x4, y4);
  }

 protected:
  virtual ShapeRaster& Shapes() = 0;
};
