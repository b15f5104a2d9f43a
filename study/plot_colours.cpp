/*
 * Formats each channel as two zero-padded hexadecimal digits: 0, 150, 60 gives "#00963c".
 */
#include "study/plot_colours.h"

#include <fmt/format.h>

std::string HexColour(Rgb c) { return fmt::format("#{:02x}{:02x}{:02x}", c.Red, c.Green, c.Blue); }
