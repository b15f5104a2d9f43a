/*
 * Serves speeds from a table row per catch-up, going straight to CatchUpSpeed for values outside
 * the table's range or off its steps.
 */
#include "sim/catch_up_speed_memo.h"

#include "sim/motion.h"

long double CatchUpSpeedMemo::Speed(long double catchUp, int framesInZone) {
  const bool inRange = catchUp >= kLowest && catchUp <= kHighest && framesInZone >= 1;
  const int whole = inRange ? static_cast<int>(catchUp) : 0;
  if (!inRange || whole != catchUp || whole % kStep != 0) return CatchUpSpeed(catchUp, framesInZone);

  // Catch-up 80 is row 0 and 60 is row 1. A row is filled without holes up to the requested frame,
  // so its size tells which frames are known.
  std::vector<long double>& row = speeds_[(kHighest - whole) / kStep];
  for (int t = static_cast<int>(row.size()) + 1; t <= framesInZone; ++t)
    row.push_back(CatchUpSpeed(catchUp, t));
  return row[framesInZone - 1];
}
