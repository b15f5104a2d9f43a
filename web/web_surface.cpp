/*
 * Keeps the page's picture as packed pixels, silver at first, which shapes and text both draw into
 * through shapes_.
 */
#include "web/web_surface.h"

#include <algorithm>

#include "web/text_mask.h"

namespace {

constexpr Rgb kTextColour{0, 0, 0};

}  // namespace

// shapes_ holds a pointer into pixels_, so pixels_ must be built before it and never change size.
WebSurface::WebSurface()
    : pixels_(static_cast<std::size_t>(kWidth) * kHeight, PackedRgba(kSilver)),
      shapes_(pixels_.data(), PackedRgba) {}

void WebSurface::TextOut(int x, int y, std::string_view text) {
  const TextMask& mask = MaskOfText(text);
  const TextBox box{x, y, mask.width, mask.height};
  if (std::find(textBoxes_.begin(), textBoxes_.end(), box) == textBoxes_.end()) textBoxes_.push_back(box);
  // The mask plots only ink, so the box must be filled first to cover what was there.
  shapes_.FillBox(x, y, mask.width, mask.height, shapes_.BrushColour());
  for (int row = 0; row < mask.height; ++row) {
    for (int column = 0; column < mask.width; ++column) {
      if (mask.Inked(column, row)) shapes_.Plot(x + column, y + row, kTextColour);
    }
  }
}
