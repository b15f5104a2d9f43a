#include "platform/qt/offscreen_window.h"

void OffscreenWindow::BlitSurface(const DrawingSurface& surface) {
  shown_ = surfaces_.PictureOf(surface);  // an implicitly shared copy: cheap until the surface draws again
  ++blits;
  if (onBlit) onBlit(shown_);
}

void OffscreenWindow::ProcessPendingInput() {
  if (onInput) onInput();
}
