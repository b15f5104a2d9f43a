/*
 * Divides in floating point to keep the halves for rounding: frame 50 gives 2.5 and shows 2.
 */
#include "sim/frame_progress.h"

#include "geometry/round_half_even.h"

int ProgressPercentOfFrame(int frame) { return RoundHalfEven(frame * 100.0 / kFrameCount); }
