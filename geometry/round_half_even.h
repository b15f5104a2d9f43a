#pragma once

#include <cmath>

// To the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), as
// every real the system turns into a whole number is rounded: std::nearbyint under the
// default rounding mode.
inline int RoundHalfEven(long double value) { return static_cast<int>(std::nearbyint(value)); }
