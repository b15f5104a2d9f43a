#include "sim/frame_progress.h"

#include <cmath>

int ProgressPercentOfFrame(int frame) {
  // std::nearbyint rounds halves to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(frame * 100.0 / kFrameCount));
}
