/*
 * Draws a sweep as two stacked panels on an in-memory image and returns it encoded as PNG.
 * PlotSweep sets up the image, painter and font, describes what to draw as Series, and gives each
 * Panel its area and value range. A panel maps shares and values to pixels through At, so its
 * axes, bands and lines share one scale. Both panels draw with the same painter, so pen and brush
 * carry over from one step to the next, and each step sets what it needs.
 */
#include "tools/sweep_plot.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/offscreen_application.h"
#include "tools/png_encoding.h"

namespace {

constexpr int kWidth = 900, kHeight = 760;
constexpr int kLeft = 90, kRight = 210;  // margins: axis labels left, legend right
const QColor kCapacityColour(0, 110, 180), kStraightLaneColour(0, 150, 60), kJoinedLaneColour(210, 110, 0);

// A line of the plot: its legend name, its colour, and which summary of a point it shows. The
// summary is returned by reference into the point, so the point must outlive its use.
struct Series {
  QString name;
  QColor colour;
  std::function<const Summary&(const SweepPoint&)> summary;
};

// One panel: a value axis from low to high over the shares 0 to 100.
class Panel {
 public:
  // The painter is held by reference and must outlive the panel; high must differ from low, since
  // At divides by their difference.
  Panel(QPainter& painter, QRect area, double low, double high)
      : p_(painter), area_(area), low_(low), high_(high) {}

  // Pixel y grows downwards, so the value is subtracted from the bottom. In the upper panel (left
  // 90, width 600, bottom 329, height 270), share 50 and value 1800 of 3600 land at x 390, y 194.
  QPointF At(double share, double value) const {
    return {area_.left() + share / 100.0 * area_.width(),
            area_.bottom() - (value - low_) / (high_ - low_) * area_.height()};
  }

  void DrawAxes(const QString& title, const QString& valueLabel, double valueStep) {
    p_.setPen(QPen(QColor(225, 225, 225), 1));
    // Starts at the first multiple of the step not below low_: with low -20 and step 20 the lines
    // are at -20, 0, 20 up to 100. The small allowance keeps the top line if repeated addition
    // overshoots by a rounding error.
    for (double v = std::ceil(low_ / valueStep) * valueStep; v <= high_ + 1e-9; v += valueStep) {
      p_.drawLine(At(0, v), At(100, v));
    }
    // Frame and ticks come after the grid, so the pale lines do not cover them.
    p_.setPen(QPen(Qt::black, 1));
    p_.drawRect(area_);
    const QFontMetrics metrics(p_.font());
    for (double v = std::ceil(low_ / valueStep) * valueStep; v <= high_ + 1e-9; v += valueStep) {
      const QPointF at = At(0, v);
      p_.drawLine(at, at - QPointF(5, 0));
      const QString text = QString::number(v, 'f', 0);
      p_.drawText(QPointF(at.x() - 9 - metrics.horizontalAdvance(text), at.y() + metrics.ascent() / 2.0 - 1),
                  text);
    }
    for (int share = 0; share <= 100; share += 10) {
      const QPointF at = At(share, low_);
      p_.drawLine(at, at + QPointF(0, 5));
      const QString text = QString::number(share);
      p_.drawText(QPointF(at.x() - metrics.horizontalAdvance(text) / 2.0, at.y() + 6 + metrics.ascent()),
                  text);
    }
    QFont bold = p_.font();
    bold.setBold(true);
    p_.save();
    p_.setFont(bold);
    p_.drawText(QPointF(area_.left(), area_.top() - 10), title);
    p_.restore();
    p_.save();
    // The origin moves to the left margin at mid-height and turns a quarter, so the label reads
    // upwards; starting half its width back centres it. The restore undoes both for later drawing.
    p_.translate(22, area_.center().y());
    p_.rotate(-90);
    p_.drawText(QPointF(-metrics.horizontalAdvance(valueLabel) / 2.0, 0), valueLabel);
    p_.restore();
  }

  void DrawSeries(const std::vector<int>& shares, const std::vector<SweepPoint>& points,
                  const Series& series) {
    // The upper edge is collected left to right and the lower one right to left, so joined they
    // run once round the band. Index i pairs a share with its point, so shares must be at least as
    // long as points.
    QPolygonF upper, lower, mean;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Summary& s = series.summary(points[i]);
      const double sd = s.standardDeviation.value_or(0.0);
      // Band edges are held inside the panel: a mean of 3500 with deviation 200 and a top of 3600
      // gives a band from 3300 to 3600. The mean itself is not held.
      upper << At(shares[i], std::min(high_, s.mean + sd));
      lower.prepend(At(shares[i], std::max(low_, s.mean - sd)));
      mean << At(shares[i], s.mean);
    }
    QColor band = series.colour;
    band.setAlpha(55);
    p_.setPen(Qt::NoPen);
    p_.setBrush(band);
    p_.drawPolygon(upper + lower);
    p_.setBrush(Qt::NoBrush);
    p_.setPen(QPen(series.colour, 2));
    // A sweep of one share has no line to draw; its circle alone marks the mean.
    if (mean.size() > 1) p_.drawPolyline(mean);
    for (const QPointF& point : mean) p_.drawEllipse(point, 2.5, 2.5);
  }

  void DrawLegend(const std::vector<Series>& series) {
    const QFontMetrics metrics(p_.font());
    double y = area_.top() + 8;
    const double x = area_.right() + 18;
    for (const Series& s : series) {
      QColor band = s.colour;
      band.setAlpha(55);
      p_.fillRect(QRectF(x, y, 26, 14), band);
      p_.setPen(QPen(s.colour, 2));
      p_.drawLine(QPointF(x, y + 7), QPointF(x + 26, y + 7));
      p_.setPen(Qt::black);
      p_.drawText(QPointF(x + 34, y + 7 + metrics.ascent() / 2.0 - 1), s.name);
      y += 22;
    }
    p_.setPen(QColor(90, 90, 90));
    p_.drawText(QRectF(x, y + 4, kRight - 26, 60), Qt::TextWordWrap,
                QStringLiteral("line: mean; band: one standard deviation either side"));
  }

 private:
  QPainter& p_;
  QRect area_;
  double low_, high_;
};

// The value range of a panel: from the lowest band edge (rounded down to a multiple of
// `step`, never above `floor`) to `ceiling`.
double LowestOf(const std::vector<SweepPoint>& points, const std::vector<Series>& series, double step,
                double floor) {
  // Starting from floor means the result is never above it, even with no points at all.
  double lowest = floor;
  for (const SweepPoint& point : points) {
    for (const Series& s : series) {
      const Summary& summary = s.summary(point);
      lowest = std::min(lowest, summary.mean - summary.standardDeviation.value_or(0.0));
    }
  }
  // Rounding goes towards minus infinity, so the band stays inside: a lowest edge of -25 with step
  // 20 gives -40, not -20.
  return std::floor(lowest / step) * step;
}

}  // namespace

std::string PlotSweep(Approach approach, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points) {
  // Qt needs an application object for fonts and text, so this comes first; being declared first,
  // it is also destroyed after the painter and image.
  const OffscreenApplication application;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  painter.setFont(font);

  const QString letter(QChar::fromLatin1(ApproachLetter(approach)));
  const QString caption = QString::fromLatin1(ApproachCaption(approach).data(),
                                              static_cast<qsizetype>(ApproachCaption(approach).size()));

  // The explicit return type matters: without it the lambda would return a copy, and the reference
  // passed on through Series would dangle.
  const std::vector<Series> capacity = {{QStringLiteral("capacity of ") + letter, kCapacityColour,
                                         [](const SweepPoint& p) -> const Summary& { return p.capacity; }}};
  const std::vector<Series> access = {
      {QStringLiteral("going ") + QString::fromLatin1(DirectionName(StraightLaneOf(approach))),
       kStraightLaneColour, [](const SweepPoint& p) -> const Summary& { return p.straightLaneAccess; }},
      {QStringLiteral("going ") + QString::fromLatin1(DirectionName(JoinedLaneOf(approach))),
       kJoinedLaneColour, [](const SweepPoint& p) -> const Summary& { return p.joinedLaneAccess; }}};

  const QRect upperArea(kLeft, 60, kWidth - kLeft - kRight, 270);
  const QRect lowerArea(kLeft, 420, kWidth - kLeft - kRight, 270);
  // The capacity range is fixed, so plots of different sweeps can be compared by eye.
  Panel upper(painter, upperArea, 0, 3600);
  upper.DrawAxes(QStringLiteral("Capacity of ") + letter + " (" + caption + ")",
                 QStringLiteral("vok per hour"), 600);
  upper.DrawSeries(shares, points, capacity.front());
  upper.DrawLegend(capacity);

  const double accessLow = LowestOf(points, access, 20, 0);
  Panel lower(painter, lowerArea, accessLow, 100);
  lower.DrawAxes(
      QStringLiteral("Access spaces of the lanes ") + letter + QStringLiteral(" leaves on and merges into"),
      QStringLiteral("access spaces"), 20);
  for (const Series& s : access) lower.DrawSeries(shares, points, s);
  lower.DrawLegend(access);

  painter.setPen(Qt::black);
  const QString xLabel = QStringLiteral("Straight share of ") + letter +
                         QStringLiteral(" (%); Right, Exit and Space follow as in the editor");
  painter.drawText(QPointF(kLeft, kHeight - 22), xLabel);
  // Painting must be finished before the image is encoded.
  painter.end();
  return EncodePng(image);
}
