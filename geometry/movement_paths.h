#pragma once

#include <array>

#include "geometry/approach.h"

// The pixel paths the vehicles move along: one per approach and vehicle movement, twelve in
// all. Step s of a path is the surface pixel a vehicle at position s is drawn on. Between two
// consecutive real steps x and y change by at most one pixel each, on straight runs, lane
// shifts and turns alike.

inline constexpr int kPathSteps = 10000;

struct PathPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(PathPoint, PathPoint) = default;
};

// A point outside the 800 x 800 surface: every step past a path's end, step 0 and any step
// above 10000 read as this, so whatever is drawn there is not seen.
inline constexpr PathPoint kOffSurfacePoint{1000, 1000};

// The last step of each movement that lies on the picture.
inline constexpr int kLastStraightStep = 799;
inline constexpr int kLastRightStep = 767;
inline constexpr int kLastExitStep = 323;

struct PathTable {
  std::array<PathPoint, kPathSteps> Steps;  // step s at index s - 1
};

struct MovementPaths {
  // Indexed by Approach, then by Movement (Straight, Right, Exit).
  std::array<std::array<PathTable, 3>, kApproachCount> Tables;
};

// Fills every step 1..10000 of all twelve paths; building again gives identical tables.
void BuildMovementPaths(MovementPaths& paths);

// The pixel of a step of one path; OffSurfacePoint for a step outside 1..10000.
PathPoint PathPointAt(const MovementPaths& paths, Approach a, Movement m, int step);

// The smooth shift of 0 to `amplitude` pixels over k = 1..94 that takes a vehicle into a
// turning or exit lane (amplitude 6 or 12) and a merging vehicle back out of one.
int LaneShift(int amplitude, int k);
