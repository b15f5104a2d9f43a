#pragma once

#include <cstdint>
#include <vector>

#include "platform/shape_raster_surface.h"

// The drawing surface of the page: RGBA bytes, row after row, as a canvas's ImageData holds
// them. Shapes come from ShapeRaster, as on the desktop, so the pixels are the desktop's;
// text is lettered by the browser (see text_mask.h).
class WebSurface final : public ShapeRasterSurface {
 public:
  WebSurface();

  // kWidth * kHeight * 4 bytes: red, green, blue and 255 for every pixel.
  const std::uint8_t* RgbaBytes() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

  // On an opaque box of the brush colour, in black, as the desktop letters it.
  void TextOut(int x, int y, std::string_view text) override;

  // The boxes text was lettered in, each once: where fonts may differ from the desktop's.
  struct TextBox {
    int x, y, width, height;
    friend bool operator==(const TextBox&, const TextBox&) = default;
  };
  const std::vector<TextBox>& TextBoxes() const { return textBoxes_; }

 private:
  ShapeRaster& Shapes() override { return shapes_; }

  std::vector<std::uint32_t> pixels_;
  std::vector<TextBox> textBoxes_;
  ShapeRaster shapes_;
};
