#pragma once

#include <array>
#include <vector>

// Remembers CatchUpSpeed by catch-up and zone frame. The extended-precision cosine is the
// costliest arithmetic of a run, and every straight vehicle with the same catch-up passes
// through the same sequence of speeds, so each speed is worked out once and then reused.
// The values are exactly those CatchUpSpeed returns.
class CatchUpSpeedMemo {
 public:
  long double Speed(long double catchUp, int framesInZone);

 private:
  // Catch-ups the search assigns are multiples of 20 up to 80; those from -1900 to 80 are
  // remembered (96 rows), rarer ones are computed every time.
  static constexpr int kHighest = 80;
  static constexpr int kLowest = -1900;
  static constexpr int kStep = 20;
  static constexpr int kRows = (kHighest - kLowest) / kStep + 1;

  std::array<std::vector<long double>, kRows> speeds_;  // row by catch-up, index by frame - 1
};
