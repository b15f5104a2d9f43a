#pragma once

// Student's t distribution, computed the same to the bit on every machine: in doubles, with
// only IEEE-rounded operations (the portable logarithm and exponential), so that the page's
// WebAssembly and x86 give the same p-values and intervals. Good to about 1e-13 relative.

// The two-sided tail, P(|T| >= |t|), with `degreesOfFreedom` >= 1; from the tail itself, so
// that tiny values keep their precision down to the smallest double.
double StudentTTwoSidedTail(double t, double degreesOfFreedom);

// The distribution function P(T <= t).
double StudentTDistribution(double t, double degreesOfFreedom);

// The t with P(|T| < t) = central, for 0 < central < 1: the half-width factor of a two-sided
// interval at confidence `central`. Infinity where no double is large enough.
double StudentTCentralQuantile(double central, double degreesOfFreedom);
