#include "media/sweep_plot.h"

#include <fmt/format.h>

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "media/plot_canvas.h"

namespace {

constexpr int kWidth = 900, kHeight = 1180;
constexpr int kLeft = 90, kRight = 210;  // margins: axis labels left, legend right
const QColor kBlueish(0, 110, 180), kGreenish(0, 150, 60), kOrange(210, 110, 0), kPurple(130, 60, 160);
const QString kBandNote = QStringLiteral("line: mean; band: one standard deviation either side");

// One line of a panel: a figure's mean at every share, in a band of one standard deviation.
struct Series {
  QString name;
  QColor colour;
  int figure;
};

QString Latin(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void DrawSeries(QPainter& p, const PlotPanel& panel, AxisRange y, const std::vector<int>& shares,
                const std::vector<SweepPoint>& points, const Series& series) {
  QPolygonF upper, lower, mean;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Summary s = points[i].Of(series.figure);
    if (!s.mean) continue;  // no run at this share has the figure
    const double sd = s.standardDeviation.value_or(0.0);
    upper << panel.At(shares[i], std::min(y.high, *s.mean + sd));
    lower.prepend(panel.At(shares[i], std::max(y.low, *s.mean - sd)));
    mean << panel.At(shares[i], *s.mean);
  }
  QColor band = series.colour;
  band.setAlpha(55);
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawPolygon(upper + lower);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(series.colour, 2));
  if (mean.size() > 1) p.drawPolyline(mean);
  for (const QPointF& point : mean) p.drawEllipse(point, 2.5, 2.5);
}

// The value range the bands of `series` need, widened to whole steps and to include `floor`
// and `ceiling` where given.
AxisRange RangeOf(const std::vector<SweepPoint>& points, const std::vector<Series>& series, double step,
                  std::optional<double> floor, std::optional<double> ceiling) {
  double low = floor.value_or(INFINITY), high = ceiling.value_or(-INFINITY);
  for (const SweepPoint& point : points) {
    for (const Series& s : series) {
      const Summary summary = point.Of(s.figure);
      if (!summary.mean) continue;
      const double sd = summary.standardDeviation.value_or(0.0);
      low = std::min(low, *summary.mean - sd);
      if (!ceiling) high = std::max(high, *summary.mean + sd);
    }
  }
  if (!(low <= high)) return {0, step};
  if (ceiling) high = *ceiling;
  low = std::floor(low / step) * step;
  high = std::max(low + step, std::ceil(high / step) * step);
  return {low, high};
}

void DrawPanel(QPainter& p, QRect area, const QString& title, const QString& yLabel, AxisRange y,
               const std::vector<int>& shares, const std::vector<SweepPoint>& points,
               const std::vector<Series>& series) {
  PlotPanel panel(p, area, {0, 100}, y);
  const double step = NiceStep(y.high - y.low, 6);
  panel.DrawAxes(title, 10, 0, step, step < 1 ? 1 : 0);
  panel.DrawYLabel(yLabel);
  std::vector<std::pair<QColor, QString>> legend;
  for (const Series& s : series) {
    DrawSeries(p, panel, y, shares, points, s);
    legend.emplace_back(s.colour, s.name);
  }
  panel.DrawLegend(legend, kBandNote);
}

}  // namespace

std::string PlotSweep(Approach approach, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points) {
  PlotCanvas canvas(kWidth, kHeight);
  QPainter& p = canvas.Painter();
  const QString letter(QChar::fromLatin1(ApproachLetter(approach)));
  const SweptFigures f = SweptFiguresOf(approach);
  const int panelWidth = kWidth - kLeft - kRight;
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPixelSize(15);
  p.setFont(bold);
  const std::int64_t runs = points.empty() ? 0 : points.front().totals.runs;
  p.drawText(QPointF(kLeft, 22),
             QStringLiteral("What ") + letter +
                 QString::fromStdString(fmt::format("'s Straight share does: the mean of {} "
                                                    "runs at each share, on the same seeds",
                                                    runs)));
  p.restore();

  const std::vector<Series> capacity = {{QStringLiteral("capacity of ") + letter, kBlueish, f.capacity}};
  DrawPanel(p, QRect(kLeft, 60, panelWidth, 220),
            QStringLiteral("Capacity of ") + letter + " (" + Latin(ApproachCaption(approach)) + ")",
            QStringLiteral("vehicles per hour"), {0, 3600}, shares, points, capacity);

  const std::vector<Series> access = {
      {QStringLiteral("going ") + Latin(DirectionName(StraightLaneOf(approach))), kGreenish,
       f.straightLaneAccess},
      {QStringLiteral("going ") + Latin(DirectionName(JoinedLaneOf(approach))), kOrange, f.joinedLaneAccess}};
  DrawPanel(
      p, QRect(kLeft, 340, panelWidth, 230),
      QStringLiteral("Access spaces of the lanes ") + letter + QStringLiteral(" leaves on and merges into"),
      QStringLiteral("spaces"), RangeOf(points, access, 20, 0.0, 100.0), shares, points, access);

  const std::vector<Series> merging = {{QStringLiteral("no gap found"), kPurple, f.noGap},
                                       {QStringLiteral("falling back"), kOrange, f.fallBack}};
  DrawPanel(p, QRect(kLeft, 630, panelWidth, 200),
            QStringLiteral("How ") + letter + QStringLiteral("'s straight vehicles in the run window merge"),
            QStringLiteral("vehicles"), RangeOf(points, merging, 5, 0.0, std::nullopt), shares, points,
            merging);

  const std::vector<Series> catchUp = {{QStringLiteral("mean catch-up"), kBlueish, f.catchUpMean}};
  DrawPanel(
      p, QRect(kLeft, 890, panelWidth, 200),
      QStringLiteral("Mean catch-up of ") + letter + QStringLiteral("'s straight vehicles that found a gap"),
      QStringLiteral("pixels"), RangeOf(points, catchUp, 20, std::nullopt, std::nullopt), shares, points,
      catchUp);

  p.setPen(Qt::black);
  p.drawText(QPointF(kLeft, kHeight - 40),
             QStringLiteral("Straight share of ") + letter +
                 QStringLiteral(" (%); Right, Exit and Space follow as in the editor"));
  return canvas.Png();
}
