#include "platform/shape_raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kWidth = DrawingSurface::kWidth;
constexpr int kHeight = DrawingSurface::kHeight;

// A box with its corners ordered: pixels [left, right) x [top, bottom).
struct Box {
  int left, top, right, bottom;

  Box(int x1, int y1, int x2, int y2)
      : left(std::min(x1, x2)), top(std::min(y1, y2)), right(std::max(x1, x2)), bottom(std::max(y1, y2)) {}

  bool Empty() const { return right <= left || bottom <= top; }
  bool Outside(int width, int height) const {
    return right <= 0 || bottom <= 0 || left >= width || top >= height;
  }
};

// The ellipse inscribed in a box, in continuous coordinates where pixel (x, y) covers
// [x, x + 1) x [y, y + 1) and has its centre at (x + 0.5, y + 0.5). A pixel belongs to the
// ellipse when its centre lies inside; each row of them is one span.
struct InscribedEllipse {
  double cx, cy, rx, ry;

  explicit InscribedEllipse(const Box& b)
      : cx((b.left + b.right) / 2.0),
        cy((b.top + b.bottom) / 2.0),
        rx((b.right - b.left) / 2.0),
        ry((b.bottom - b.top) / 2.0) {}

  // Filled pixels of row y: [first, last], empty when first > last.
  struct Span {
    int first, last;
    bool Empty() const { return first > last; }
  };

  Span SpanOfRow(int y) const {
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1.0) return {1, 0};
    const double half = rx * std::sqrt(1.0 - dy * dy);
    return {static_cast<int>(std::ceil(cx - half - 0.5)), static_cast<int>(std::floor(cx + half - 0.5))};
  }

  // Calls visit(x, y) for every filled pixel with an unfilled pixel beside, above or below
  // it. Spans are intervals, so those are the ends of each span and the stretches that
  // stick out beyond the spans of the rows above and below.
  template <typename Visit>
  void ForEachOutlinePixel(const Box& box, Visit visit) const {
    for (int y = box.top; y < box.bottom; ++y) {
      const Span row = SpanOfRow(y);
      if (row.Empty()) continue;
      const Span above = SpanOfRow(y - 1), below = SpanOfRow(y + 1);
      if (above.Empty() || below.Empty()) {
        for (int x = row.first; x <= row.last; ++x) visit(x, y);
        continue;
      }
      const int leftEnd = std::max({row.first, above.first - 1, below.first - 1});
      const int rightStart = std::max(leftEnd + 1, std::min({row.last, above.last + 1, below.last + 1}));
      for (int x = row.first; x <= leftEnd; ++x) visit(x, y);
      for (int x = rightStart; x <= row.last; ++x) visit(x, y);
    }
  }

  // Angle of a point as seen on the screen, counterclockwise from the positive x axis.
  double ScreenAngle(double x, double y) const { return std::atan2(cy - y, x - cx); }
};

double CounterclockwiseFrom(double from, double angle) {
  constexpr double kFullTurn = 2 * std::numbers::pi;
  double d = std::fmod(angle - from, kFullTurn);
  return d < 0 ? d + kFullTurn : d;
}

}  // namespace

void ShapeRaster::Plot(int x, int y, Rgb colour) { PlotPacked(x, y, pack_(colour)); }

void ShapeRaster::PlotPacked(int x, int y, std::uint32_t pixel) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[y * kWidth + x] = pixel;
}

void ShapeRaster::FillSpan(int y, int xFrom, int xTo, std::uint32_t pixel) {
  if (y < 0 || y >= kHeight) return;
  xFrom = std::max(xFrom, 0);
  xTo = std::min(xTo, kWidth);
  if (xFrom >= xTo) return;
  std::uint32_t* row = pixels_ + y * kWidth;
  std::fill(row + xFrom, row + xTo, pixel);
}

void ShapeRaster::Rectangle(int x1, int y1, int x2, int y2) {
  const Box box(x1, y1, x2, y2);
  if (box.Empty() || box.Outside(kWidth, kHeight)) return;
  const std::uint32_t brush = pack_(brush_);
  for (int y = box.top; y < box.bottom; ++y) FillSpan(y, box.left, box.right, brush);
  if (pen_ == DrawingSurface::PenStyle::Clear) return;
  FillSpan(box.top, box.left, box.right, penPixel_);
  FillSpan(box.bottom - 1, box.left, box.right, penPixel_);
  for (int y = box.top; y < box.bottom; ++y) {
    PlotPacked(box.left, y, penPixel_);
    PlotPacked(box.right - 1, y, penPixel_);
  }
}

void ShapeRaster::Ellipse(int x1, int y1, int x2, int y2) {
  const Box box(x1, y1, x2, y2);
  if (box.Empty() || box.Outside(kWidth, kHeight)) return;
  const InscribedEllipse ellipse(box);
  const std::uint32_t brush = pack_(brush_);
  for (int y = box.top; y < box.bottom; ++y) {
    const InscribedEllipse::Span span = ellipse.SpanOfRow(y);
    FillSpan(y, span.first, span.last + 1, brush);
  }
  if (pen_ == DrawingSurface::PenStyle::Clear) return;
  ellipse.ForEachOutlinePixel(box, [this](int x, int y) { PlotPacked(x, y, penPixel_); });
}

void ShapeRaster::LineTo(int x, int y) {
  // Bresenham from the current point; the end point itself is not drawn.
  const int fromX = currentX_, fromY = currentY_;
  MoveTo(x, y);
  if (pen_ == DrawingSurface::PenStyle::Clear) return;
  const int dx = std::abs(x - fromX), dy = -std::abs(y - fromY);
  const int sx = fromX < x ? 1 : -1, sy = fromY < y ? 1 : -1;
  int px = fromX, py = fromY, error = dx + dy;
  while (px != x || py != y) {
    PlotPacked(px, py, penPixel_);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
}

void ShapeRaster::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const Box box(x1, y1, x2, y2);
  if (pen_ == DrawingSurface::PenStyle::Clear || box.Empty() || box.Outside(kWidth, kHeight)) return;
  const InscribedEllipse ellipse(box);
  const double start = ellipse.ScreenAngle(x3, y3);
  const double sweep = CounterclockwiseFrom(start, ellipse.ScreenAngle(x4, y4));
  const bool wholeEllipse = sweep == 0.0;  // both rays the same: the arc goes all the way round
  ellipse.ForEachOutlinePixel(box, [&](int x, int y) {
    const double angle = ellipse.ScreenAngle(x + 0.5, y + 0.5);
    if (wholeEllipse || CounterclockwiseFrom(start, angle) <= sweep) PlotPacked(x, y, penPixel_);
  });
}

void ShapeRaster::FillBox(int x, int y, int width, int height, Rgb colour) {
  const std::uint32_t pixel = pack_(colour);
  for (int row = std::max(y, 0); row < std::min(y + height, kHeight); ++row)
    FillSpan(row, x, x + width, pixel);
}
