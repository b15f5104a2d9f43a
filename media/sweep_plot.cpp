/*
 * Draws a study over shares of 0 to 100 as a column of panels and returns it as PNG bytes.
 * PlotSweep supplies the title, label and panels of a sweep to PlotBands, which lays out the
 * picture and has each panel draw its axes, series and legend in turn. The same painter passes
 * through all of it, so temporary fonts are restored before the next step. `shares` and `points`
 * run in parallel: entry i of one belongs to entry i of the other.
 */
#include "media/sweep_plot.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "media/plot_canvas.h"
#include "study/plot_colours.h"

namespace {

// The margins leave 900 - 90 - 210 = 600 pixels for the panels, so one percent of share is 6
// pixels wide.
constexpr int kSweepWidth = 900, kSweepHeight = 1180;
constexpr int kSweepLeft = 90, kSweepRight = 210;  // margins: axis labels left, legend right
constexpr int kNoteHeight = 34;                    // a note under the panels: two lines at most
// Where each panel goes, top to bottom.
constexpr QRect kPanelAreas[] = {{kSweepLeft, 60, kSweepWidth - kSweepLeft - kSweepRight, 220},
                                 {kSweepLeft, 340, kSweepWidth - kSweepLeft - kSweepRight, 230},
                                 {kSweepLeft, 630, kSweepWidth - kSweepLeft - kSweepRight, 200},
                                 {kSweepLeft, 890, kSweepWidth - kSweepLeft - kSweepRight, 200}};

// Draws one figure's band first and its mean on top, so that the line stays clear. A share without
// the figure is skipped, and the line and band run straight between its neighbours.
void DrawSeries(QPainter& p, const PlotPanel& panel, AxisRange y, const std::vector<int>& shares,
                const std::vector<SweepPoint>& points, const SweepSeries& series) {
  QPolygonF upper, lower, mean;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Summary s = points[i].Of(series.figure);
    if (!s.mean) continue;  // no run at this share has the figure
    // Without a standard deviation the band shrinks to the mean at this share.
    const double sd = s.standardDeviation.value_or(0.0);
    // The band is cut off at the panel's range, as the painter is not clipped to the frame; the
    // mean itself is not limited.
    upper << panel.At(shares[i], std::min(y.high, *s.mean + sd));
    // Prepending stores the lower edge from right to left, so that upper + lower is one closed
    // outline: shares 0, 50, 100 and then back 100, 50, 0.
    lower.prepend(panel.At(shares[i], std::max(y.low, *s.mean - sd)));
    mean << panel.At(shares[i], *s.mean);
  }
  const QColor colour(PlotText(series.colour));
  QColor band = colour;
  band.setAlpha(55);
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawPolygon(upper + lower);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 2));
  // A single point has no line to draw and shows only as its circle.
  if (mean.size() > 1) p.drawPolyline(mean);
  for (const QPointF& point : mean) p.drawEllipse(point, 2.5, 2.5);
}

void DrawPanel(QPainter& p, QRect area, const SweepPanel& spec, const std::vector<int>& shares,
               const std::vector<SweepPoint>& points) {
  // One range serves both the axis and the series, so the bands are cut exactly where the axis
  // ends.
  const auto [low, high] = SweepPanelRange(spec, points);
  const AxisRange y{low, high};
  PlotPanel panel(p, area, {0, 100}, y);
  const double step = NiceStep(y.high - y.low, 6);
  // A step of 0.5 is labelled with one decimal, a step of 2 with none.
  panel.DrawAxes(PlotText(spec.title), 10, 0, step, step < 1 ? 1 : 0);
  panel.DrawYLabel(PlotText(spec.unit));
  std::vector<std::pair<QColor, QString>> legend;
  for (const SweepSeries& s : spec.series) {
    DrawSeries(p, panel, y, shares, points, s);
    legend.emplace_back(QColor(PlotText(s.colour)), PlotText(s.label));
  }
  panel.DrawLegend(legend, QString::fromLatin1(kSweepBandNote));
}

}  // namespace

// Takes at most four panels, one for each entry of kPanelAreas.
std::string PlotBands(const std::string& title, const std::string& xLabel,
                      const std::vector<SweepPanel>& panels, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points, const std::vector<std::string>& notes) {
  // Each note adds 34 pixels at the bottom, so two notes make the picture 1180 + 68 = 1248 high
  // and the panels stay where they are.
  PlotCanvas canvas(kSweepWidth, kSweepHeight + kNoteHeight * static_cast<int>(notes.size()));
  QPainter& p = canvas.Painter();
  p.save();
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPixelSize(15);
  p.setFont(bold);
  p.drawText(QPointF(kSweepLeft, 22), PlotText(title));
  p.restore();

  for (std::size_t i = 0; i < panels.size(); ++i) DrawPanel(p, kPanelAreas[i], panels[i], shares, points);

  p.setPen(Qt::black);
  p.drawText(QPointF(kSweepLeft, kSweepHeight - 40), PlotText(xLabel));
  p.setPen(PlotColour(kPlotNote));
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // The first note starts at 1180 - 28 = 1152 and the second at 1186, under the label.
    p.drawText(QRectF(kSweepLeft, kSweepHeight - 28 + kNoteHeight * static_cast<int>(i),
                      kSweepWidth - kSweepLeft - 20, kNoteHeight),
               Qt::TextWordWrap, PlotText(notes[i]));
  }
  return canvas.Png();
}

std::string PlotSweep(Approach approach, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points) {
  // The title's run count comes from the first point alone; an empty sweep has no first point to
  // read and counts 0.
  const std::int64_t runs = points.empty() ? 0 : points.front().totals.runs;
  return PlotBands(SweepPlotTitle(approach, runs), SweepShareLabel(approach), SweepPanels(approach), shares,
                   points);
}
