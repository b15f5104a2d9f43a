#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A text as the browser letters it in the surface's font (DejaVu Sans, 11 pixels), reduced to
// whole pixels: which pixels of its box are ink. The box is as wide as the text advances and
// as high as a line of the font, as the desktop's text box is.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // width * height, row after row: 1 where a glyph covers

  bool Inked(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)] != 0; }
};

// The mask of `text`, lettered once and kept: a run letters the same hundred progress texts
// two thousand times. Where there is no canvas to letter with (in a worker), the mask is empty.
const TextMask& MaskOfText(std::string_view text);
