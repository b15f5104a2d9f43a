#include "geometry/movement_paths.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>

#include "geometry/round_half_even.h"

namespace {

// Every path is one pattern in the approach's own frame: `along` is the distance from the
// entry edge along the main lane, `aside` the offset to the driver's right of it. After a
// right turn the two swap roles: `along` then holds the offset from the joined lane's edge.
struct LocalPoint {
  int along = 0;
  int aside = 0;
};

constexpr int kShiftSteps = 94;      // steps of a lane shift
constexpr int kTurnLaneOffset = 6;   // right-turn lane beside the main lane
constexpr int kExitLaneOffset = 12;  // exit lane beside the main lane
constexpr int kShiftStart = 124;     // last step on the main lane before the shift
constexpr int kTurnStart = 360;      // last step before the quarter turn
constexpr int kTurnEnd = 407;        // last step of the quarter turn
constexpr int kMergeStart = 549;     // last step before merging into the joined lane
constexpr int kTurnRadius = 30;
constexpr int kTurnCentreAlong = 360;  // the turn's centre in the approach's own frame
constexpr int kTurnCentreAside = 36;
constexpr int kJoinedLaneAlong = 396;  // the joined lane, 4 pixels past the crossing centre
constexpr int kAfterTurnLead = 371;    // 'aside' after the turn is the step minus this

std::optional<LocalPoint> StraightPoint(int s) {
  if (s > kLastStraightStep) return std::nullopt;
  return LocalPoint{s, 0};
}

std::optional<LocalPoint> ExitPoint(int s) {
  if (s > kLastExitStep) return std::nullopt;
  if (s <= kShiftStart) return LocalPoint{s, 0};
  if (s <= kShiftStart + kShiftSteps) return LocalPoint{s, LaneShift(kExitLaneOffset, s - kShiftStart)};
  return LocalPoint{s, kExitLaneOffset};
}

LocalPoint QuarterTurnPoint(int k) {
  const long double angle = k * std::numbers::pi_v<long double> / kShiftSteps;
  return LocalPoint{RoundHalfEven(kTurnCentreAlong + kTurnRadius * std::sin(angle)),
                    RoundHalfEven(kTurnCentreAside - kTurnRadius * std::cos(angle))};
}

std::optional<LocalPoint> RightPoint(int s) {
  if (s > kLastRightStep) return std::nullopt;
  if (s <= kShiftStart) return LocalPoint{s, 0};
  if (s <= kShiftStart + kShiftSteps) return LocalPoint{s, LaneShift(kTurnLaneOffset, s - kShiftStart)};
  if (s <= kTurnStart) return LocalPoint{s, kTurnLaneOffset};
  if (s <= kTurnEnd) return QuarterTurnPoint(s - kTurnStart);
  const int alongJoined = s - kAfterTurnLead;
  const int besideJoined = kJoinedLaneAlong - kTurnLaneOffset;
  if (s <= kMergeStart) return LocalPoint{besideJoined, alongJoined};
  if (s <= kMergeStart + kShiftSteps) {
    return LocalPoint{besideJoined + LaneShift(kTurnLaneOffset, s - kMergeStart), alongJoined};
  }
  return LocalPoint{kJoinedLaneAlong, alongJoined};
}

std::optional<LocalPoint> LocalPointAt(Movement m, int s) {
  switch (m) {
    case Movement::Straight: return StraightPoint(s);
    case Movement::Right: return RightPoint(s);
    case Movement::Exit: return ExitPoint(s);
    case Movement::Space: break;
  }
  assert(false && "spaces have no path");
  return std::nullopt;
}

// Each approach enters from its own edge, on the main lane 4 pixels right of the centre line.
PathPoint ToSurface(Approach a, LocalPoint p) {
  constexpr int kEdge = 800;
  constexpr int kEastAndNorthbound = 404;  // y of the eastbound lane, x of the northbound
  constexpr int kWestAndSouthbound = 396;  // y of the westbound lane, x of the southbound
  switch (a) {
    case Approach::W: return {p.along, kEastAndNorthbound + p.aside};
    case Approach::S: return {kEastAndNorthbound + p.aside, kEdge - p.along};
    case Approach::E: return {kEdge - p.along, kWestAndSouthbound - p.aside};
    case Approach::N: return {kWestAndSouthbound - p.aside, p.along};
  }
  return kOffSurfacePoint;
}

void BuildPath(PathTable& table, Approach a, Movement m) {
  for (int s = 1; s <= kPathSteps; ++s) {
    const std::optional<LocalPoint> local = LocalPointAt(m, s);
    table.Steps[s - 1] = local ? ToSurface(a, *local) : kOffSurfacePoint;
  }
}

int MovementIndex(Movement m) {
  assert(m != Movement::Space && "spaces have no path");
  return static_cast<int>(m);
}

}  // namespace

int LaneShift(int amplitude, int k) {
  // Smoothstep in double precision, in this order; no value lies near a half.
  const double t = static_cast<double>(k) / kShiftSteps;
  return RoundHalfEven(t * t * (3 - t * 2) * amplitude);
}

void BuildMovementPaths(MovementPaths& paths) {
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements) BuildPath(paths.Tables[IndexOf(a)][MovementIndex(m)], a, m);
  }
}

PathPoint PathPointAt(const MovementPaths& paths, Approach a, Movement m, int step) {
  if (step < 1 || step > kPathSteps) return kOffSurfacePoint;
  return paths.Tables[IndexOf(a)][MovementIndex(m)].Steps[step - 1];
}
