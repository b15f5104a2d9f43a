/*
 * Makes raster surfaces that the caller owns and keeps a plain pointer to the newest, which must
 * still live when its picture is asked for.
 */
#include "platform/qt/raster_surface_source.h"

#include <cassert>

std::unique_ptr<DrawingSurface> RasterSurfaceSource::MakeFresh() {
  auto surface = std::make_unique<RasterSurface>();
  lastMade_ = surface.get();
  return surface;
}

const QImage& RasterSurfaceSource::PictureOf([[maybe_unused]] const DrawingSurface& surface) const {
  assert(&surface == lastMade_ && "a window shows only the surface it made last");
  return lastMade_->Image();
}
