#pragma once

#include <QImage>

#include "platform/colour.h"

// Reading pixels of a raster picture in the terms the tests speak.
inline Rgb PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return Rgb{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
             static_cast<std::uint8_t>(qBlue(p))};
}

inline constexpr Rgb kBlackPixel{0, 0, 0};

// How many pixels of the box [x1, x2) x [y1, y2) have the colour.
inline int CountPixels(const QImage& image, int x1, int y1, int x2, int y2, Rgb colour) {
  int count = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) count += PixelAt(image, x, y) == colour;
  }
  return count;
}
