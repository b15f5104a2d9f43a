#pragma once

#include "geometry/movement_paths.h"
#include "platform/drawing_surface.h"
#include "sim/run_state.h"

// A vehicle is two overlapping dots of diameter 6 on its path: the front one MarkSpan = 2
// steps ahead of the rear one. Vehicles not yet in the picture (negative positions) are not
// drawn; past a path's end both dots fall outside the surface.
inline constexpr int kMarkSpan = 2;
inline constexpr int kMarkRadius = 3;

// Draws the mark of one vehicle at position p with the brush and pen the caller has set.
void DrawVehicleMark(DrawingSurface& surface, const MovementPaths& paths, Approach a, Movement m,
                     long double p);

// Draws vehicles 1..100 of every list: W and E straight vehicles first, then the crossing
// square over them, then all others on top. Leaves the pen clear and the brush black.
void DrawVehicles(const RunState& state, DrawingSurface& surface, const MovementPaths& paths);

// Paints every mark DrawVehicles drew over in silver. The crossing square and the lane lines
// under the marks are left for the next drawing of the scene to restore.
void EraseVehicles(const RunState& state, DrawingSurface& surface, const MovementPaths& paths);
