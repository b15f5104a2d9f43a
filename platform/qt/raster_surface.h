#pragma once

#include <QFont>
#include <QImage>

#include "platform/shape_raster_surface.h"

// The drawing surface on a Qt raster image, pixel-exact and without antialiasing: its shapes
// come from ShapeRaster, so every machine (and the page in a browser) draws the same pixels;
// only text goes through QPainter, in DejaVu Sans, which the project installs.
class RasterSurface final : public ShapeRasterSurface {
 public:
  RasterSurface();

  const QImage& Image() const { return image_; }

  void TextOut(int x, int y, std::string_view text) override;

  // The surface's default font: DejaVu Sans at 11 pixels, no antialiasing.
  static QFont DefaultFont();

 private:
  // The shapes, drawing into the image's own pixels: a picture the window still shows shares
  // them (QImage copies on write), and asking for them writable gives the image its own.
  ShapeRaster& Shapes() override;

  QImage image_;
  QFont font_;
  ShapeRaster shapes_;
};
