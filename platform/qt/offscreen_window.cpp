/*
 * Remembers the picture blitted last and passes blits and input steps to optional hooks.
 */
#include "platform/qt/offscreen_window.h"

void OffscreenWindow::BlitSurface(const DrawingSurface& surface) {
  shown_ = &surfaces_.PictureOf(surface);
  ++blits;
  if (onBlit) onBlit(*shown_);
}

const QImage& OffscreenWindow::Shown() const {
  // Returned until the first blit: a null image.
  static const QImage nothingShown;
  return shown_ ? *shown_ : nothingShown;
}

void OffscreenWindow::ProcessPendingInput() {
  if (onInput) onInput();
}
