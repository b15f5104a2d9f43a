#pragma once

#include <cstdint>

// A colour as red, green and blue components from 0 to 255.
struct Rgb {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;

  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The packed form red + green * 256 + blue * 65536.
constexpr std::uint32_t Packed(Rgb c) {
  return c.Red + (std::uint32_t{c.Green} << 8) + (std::uint32_t{c.Blue} << 16);
}

// The colour as the four bytes red, green, blue and 255 in memory, as a browser canvas's
// pixels are (WebAssembly, like x86, is little-endian).
constexpr std::uint32_t PackedRgba(Rgb c) { return Packed(c) | 0xff00'0000u; }

// The picture's background, and the colour vehicles are erased with.
inline constexpr Rgb kSilver{192, 192, 192};
