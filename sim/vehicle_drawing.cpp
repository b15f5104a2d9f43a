/*
 * Draws the vehicles as pairs of dots on their paths and paints the same dots silver to remove
 * them. Both passes take the positions from the run state as it stands, so a mark has to be erased
 * before its vehicle moves on; afterwards the silver would land beside the old dots. Brush and pen
 * are set on the surface ahead of the dots that use them.
 */
#include "sim/vehicle_drawing.h"

#include "geometry/guideway_scene.h"
#include "geometry/round_half_even.h"

namespace {

struct Group {
  Approach approach;
  Movement movement;
};

constexpr Approach W = Approach::W, S = Approach::S, E = Approach::E, N = Approach::N;
constexpr Movement Straight = Movement::Straight, Right = Movement::Right, Exit = Movement::Exit;

// Drawn under the crossing square.
constexpr Group kUnderSquare[] = {{W, Straight}, {E, Straight}};
// Drawn over it, later groups over earlier ones.
constexpr Group kOverSquare[] = {{W, Right}, {W, Exit}, {S, Straight}, {S, Right}, {S, Exit},
                                 {E, Right}, {E, Exit}, {N, Straight}, {N, Right}, {N, Exit}};

void DrawDot(DrawingSurface& surface, PathPoint centre) {
  // Takes the corners of the bounding box: a centre at (50, 40) gives 47, 37 to 53, 43.
  surface.Ellipse(centre.X - kMarkRadius, centre.Y - kMarkRadius, centre.X + kMarkRadius,
                  centre.Y + kMarkRadius);
}

void DrawGroup(const RunState& state, DrawingSurface& surface, const MovementPaths& paths, Group g) {
  const PositionTable& positions = Positions(state, g.approach, g.movement);
  // Visits all 100 leading entries without asking for the list's count. An unfilled one names slot
  // 100, so it starts at 20 - 20 * 100 = -1980 and is skipped while its position is negative.
  for (int k = 1; k <= kMovedVehicles; ++k)
    DrawVehicleMark(surface, paths, g.approach, g.movement, positions[k]);
}

void DrawGroupInItsColour(const RunState& state, DrawingSurface& surface, const MovementPaths& paths,
                          Group g) {
  surface.SetBrushColour(VehicleColourOf(state.VehicleColour, g.approach, g.movement));
  DrawGroup(state, surface, paths, g);
}

}  // namespace

void DrawVehicleMark(DrawingSurface& surface, const MovementPaths& paths, Approach a, Movement m,
                     long double p) {
  // Tested before rounding, so that a vehicle at -0.3 is not drawn at step 0.
  if (p < 0) return;
  // Rounded once for both dots, which keeps them exactly kMarkSpan steps apart: 12.4 gives steps
  // 14 and 12.
  const int step = RoundHalfEven(p);
  DrawDot(surface, PathPointAt(paths, a, m, step + kMarkSpan));
  DrawDot(surface, PathPointAt(paths, a, m, step));
}

void DrawVehicles(const RunState& state, DrawingSurface& surface, const MovementPaths& paths) {
  surface.SetPenStyle(DrawingSurface::PenStyle::Clear);
  for (Group g : kUnderSquare) DrawGroupInItsColour(state, surface, paths, g);
  DrawCrossingSquare(surface);
  // Set again so that the marks do not depend on the pen left by drawing the square.
  surface.SetPenStyle(DrawingSurface::PenStyle::Clear);
  for (Group g : kOverSquare) DrawGroupInItsColour(state, surface, paths, g);
}

void EraseVehicles(const RunState& state, DrawingSurface& surface, const MovementPaths& paths) {
  // One colour serves every group, so the drawing order does not matter here.
  surface.SetBrushColour(kSilver);
  surface.SetPenStyle(DrawingSurface::PenStyle::Clear);
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements) DrawGroup(state, surface, paths, {a, m});
  }
}
