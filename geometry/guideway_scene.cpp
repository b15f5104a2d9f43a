#include "geometry/guideway_scene.h"

namespace {

struct Segment {
  int x1, y1, x2, y2;
};

struct TurnArc {
  int x1, y1, x2, y2;          // box of the turn's circle (corners in either order)
  int fromX, fromY, toX, toY;  // drawn counterclockwise from the first ray to the second
};

constexpr Segment kBoxes[] = {
    {110, 380, 232, 420},  // W: lane changes of W Right and W Exit, merge of N Right
    {380, 110, 420, 232},  // N
    {380, 568, 420, 690},  // S
    {568, 380, 690, 420},  // E
};

// The box centre lines, then per side the outer and inner lane lines, then the main lanes
// through the crossing. The main lanes leave a gap inside each box, where only its centre
// line runs.
// clang-format off
constexpr Segment kLines[] = {
    {110, 400, 232, 400}, {400, 110, 400, 232}, {568, 400, 690, 400}, {400, 568, 400, 690},
    // W side
    {19, 384, 124, 384}, {0, 396, 124, 396}, {0, 404, 124, 404}, {19, 416, 124, 416},
    {218, 384, 323, 384}, {218, 390, 360, 390}, {218, 410, 360, 410}, {218, 416, 323, 416},
    // E side
    {676, 384, 781, 384}, {676, 396, 800, 396}, {676, 404, 800, 404}, {676, 416, 781, 416},
    {477, 384, 582, 384}, {440, 390, 582, 390}, {440, 410, 582, 410}, {477, 416, 582, 416},
    // N side
    {384, 19, 384, 124}, {396, 0, 396, 124}, {404, 0, 404, 124}, {416, 19, 416, 124},
    {384, 218, 384, 323}, {390, 218, 390, 360}, {410, 218, 410, 360}, {416, 218, 416, 323},
    // S side
    {384, 676, 384, 781}, {396, 676, 396, 800}, {404, 676, 404, 800}, {416, 676, 416, 781},
    {384, 477, 384, 582}, {390, 440, 390, 582}, {410, 440, 410, 582}, {416, 477, 416, 582},
    // main lanes through the crossing: southbound, northbound, westbound, eastbound
    {396, 218, 396, 582}, {404, 218, 404, 582}, {218, 396, 582, 396}, {218, 404, 582, 404},
};
// clang-format on

// The quarter of each right turn's circle (radius 30) that faces the crossing centre.
constexpr TurnArc kTurnArcs[] = {
    {390, 390, 330, 330, 360, 390, 390, 360},  // N Right, centre (360, 360)
    {410, 410, 470, 470, 440, 410, 410, 440},  // S Right, centre (440, 440)
    {410, 390, 470, 330, 410, 360, 440, 390},  // E Right, centre (440, 360)
    {390, 410, 330, 470, 390, 440, 360, 410},  // W Right, centre (360, 440)
};

void DrawLine(DrawingSurface& surface, const Segment& s) {
  surface.MoveTo(s.x1, s.y1);
  surface.LineTo(s.x2, s.y2);
}

}  // namespace

void DrawGuidewayScene(DrawingSurface& surface) {
  for (const Segment& b : kBoxes) surface.Rectangle(b.x1, b.y1, b.x2, b.y2);
  for (const Segment& line : kLines) DrawLine(surface, line);
  for (const TurnArc& a : kTurnArcs) surface.Arc(a.x1, a.y1, a.x2, a.y2, a.fromX, a.fromY, a.toX, a.toY);
}

void DrawCrossingSquare(DrawingSurface& surface) {
  surface.SetPenStyle(DrawingSurface::PenStyle::Solid);
  surface.SetBrushColour(kSilver);
  surface.Rectangle(390, 390, 410, 410);
  surface.SetPenStyle(DrawingSurface::PenStyle::Solid);
  DrawLine(surface, {396, 390, 396, 410});
  DrawLine(surface, {404, 410, 404, 390});
}
