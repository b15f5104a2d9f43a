#pragma once

#include <string>

#include "platform/colour.h"

// The colours every study plot shares, the desktop's and the page's alike.
inline constexpr Rgb kPlotNote{90, 90, 90};  // a note under a heading or beside a legend

// A colour as the page's plots take it: "#rrggbb".
std::string HexColour(Rgb c);
