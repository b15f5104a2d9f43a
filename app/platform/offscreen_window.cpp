#include "app/platform/offscreen_window.h"

#include <cassert>

void OffscreenWindow::BlitSurface(const DrawingSurface& surface) {
  const auto* raster = dynamic_cast<const RasterSurface*>(&surface);
  assert(raster && "an offscreen window shows only the raster surfaces it made");
  shown_ = raster->Image();  // an implicitly shared copy: cheap until the surface draws again
  ++blits;
  if (onBlit) onBlit(shown_);
}

void OffscreenWindow::ProcessPendingInput() {
  if (onInput) onInput();
}
