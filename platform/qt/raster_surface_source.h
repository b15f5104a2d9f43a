#pragma once

#include <QImage>
#include <memory>

#include "platform/drawing_surface.h"
#include "platform/qt/raster_surface.h"

// Where a window's surfaces come from. It makes each fresh raster surface and keeps hold of
// the last one it made, as the raster it is, so that the window can show it without asking
// an abstract surface what it is. A run always draws on the surface its window made last:
// every START and every repaint makes a fresh one and releases the one before.
class RasterSurfaceSource {
 public:
  std::unique_ptr<DrawingSurface> MakeFresh();

  // The picture of `surface`, which must be the surface made last.
  const QImage& PictureOf(const DrawingSurface& surface) const;

 private:
  const RasterSurface* lastMade_ = nullptr;
};
