#pragma once

#include "platform/drawing_surface.h"

// The static picture of the crossing: four boxes where lanes split and merge, 40 lane lines
// and four turn arcs, always the same 48 primitives in the same order. Draws with the pen
// and brush the caller has set (solid pen and silver brush at every call) and changes
// neither.
void DrawGuidewayScene(DrawingSurface& surface);

// The silver square over the crossing centre with the two north-south lane lines across it,
// so that the north-south guideway is seen passing over the east-west one. Leaves the pen
// solid and the brush silver.
void DrawCrossingSquare(DrawingSurface& surface);
