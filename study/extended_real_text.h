#pragma once

#include <string>

// An 80-bit extended real as text with the 21 significant digits that read back as the very
// same value (strtold, or NumPy's longdouble, gives it exactly): the text of printf's "%.21Lg",
// which is what fmt's "{:.21g}" gives too, digit for digit.
//
// A run's JSON holds 1200 positions, and the general algorithm for exact digits (big-integer
// arithmetic) takes most of the time of a whole `vok-sim run --json`. Positions are reals of
// moderate size, for which 64-bit integer arithmetic gives the exact digits directly; other
// values take the general way.
void AppendExtendedReal(std::string& text, long double value);
