/*
 * Draws one histogram per plotted figure of a batch and returns the picture as PNG bytes. The
 * layout comes first: it turns the run counts into rows of panels, each with a frame, bins and a
 * height scale, and so settles the size the canvas is created with. Drawing then takes the bars
 * from the counts and the mean and interval from the totals. Layout and drawing count the bars
 * with the same bins, so no bar outgrows its axis.
 */
#include "media/batch_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "media/plot_canvas.h"
#include "study/batch_plot_texts.h"
#include "study/batch_report.h"
#include "study/histogram_bins.h"
#include "study/plot_colours.h"

namespace {

// Neighbouring frames start 270 + 70 = 340 pixels apart across and 150 + 100 = 250 down, so the
// second panel of the second row has its corner at (420, 350).
constexpr int kPanelWidth = 270, kPanelHeight = 150;
// Between rows, a row's unit and mean above the next row's titles; below the last, its unit and mean.
constexpr int kBatchLeft = 80, kBatchTop = 100, kColumnGap = 70, kRowGap = 100, kBatchBottom = 76;
const QColor kBatchNote = PlotColour(kPlotNote), kBars = PlotColour(kHistogramBars),
             kMean = PlotColour(kHistogramMean);

using Values = std::map<double, std::int64_t>;

void DrawHistogram(QPainter& p, const BatchPlotLayout::Panel& panel, const Figure& figure,
                   const Values& values, const Summary& s) {
  const QString title = PlotText(figure.name);
  // The mean is dereferenced further down, so a figure without values or a mean must leave here,
  // with an empty 0 to 1 frame whose title says why.
  if (values.empty() || !s.mean) {
    PlotPanel(p, panel.area, {0, 1}, {0, 1}).DrawAxes(title + QStringLiteral(": no run has it"), 1, 0, 1, 0);
    return;
  }
  const HistogramBins& row = panel.bins;
  const std::vector<std::int64_t> counts = CountsInBins(row, values);
  const double tallest = static_cast<double>(std::max<std::int64_t>(panel.tallest, 1));
  // The axis ends on a whole step: a tallest bar of 17 with a step of 5 gives a top of 20. The
  // minimum of 1 above keeps the range from collapsing to nothing.
  const double yStep = NiceStep(tallest, 4);
  const double yTop = std::ceil(tallest / yStep) * yStep;
  // Half a bin of room either side, so that the first and last bars stand clear of the frame.
  const double xLow = row.start - row.width / 2, xHigh = row.End() + row.width / 2;
  PlotPanel plot(p, panel.area, {xLow, xHigh}, {0, yTop});
  const double xStep = NiceStep(xHigh - xLow, 4);
  plot.DrawAxes(title, xStep, figure.whole || xStep >= 1 ? 0 : 1, yStep, 0);
  plot.DrawXLabel(PlotText(figure.unit));

  p.setPen(QPen(kBars.darker(130), 0.5));
  p.setBrush(kBars);
  // Bar i begins i widths after the start: with start 10 and width 2, bar 3 runs from 16 to 18.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const double left = row.start + row.width * static_cast<double>(i);
    p.drawRect(QRectF(plot.At(left, static_cast<double>(counts[i])), plot.At(left + row.width, 0)));
  }
  // The mean, and its confidence interval as a band (narrow when there are many runs).
  QColor band = kMean;
  band.setAlpha(70);
  // The high end is read whenever the low one is set, so the two must be set together. The
  // interval can reach past the bins, hence the clipping to the frame.
  if (s.confidenceLow) {
    p.fillRect(QRectF(plot.At(*s.confidenceLow, yTop), plot.At(*s.confidenceHigh, 0))
                   .intersected(QRectF(panel.area)),
               band);
  }
  p.setPen(QPen(kMean, 1.5));
  p.drawLine(plot.At(*s.mean, 0), QPointF(plot.At(*s.mean, 0).x(), panel.area.top()));
  const std::string label =
      s.confidenceLow
          ? fmt::format("mean {} ({} to {})", Fixed(s.mean, figure.decimals),
                        Fixed(s.confidenceLow, figure.decimals), Fixed(s.confidenceHigh, figure.decimals))
          : fmt::format("mean {}", Fixed(s.mean, figure.decimals));
  p.setPen(kMean);
  p.drawText(QPointF(panel.area.left(), panel.area.bottom() + 56), PlotText(label));
}

}  // namespace

BatchPlotLayout LayOutBatchPlot(const BatchTotals&, const HistogramCounts& counts) {
  const HistogramLayout bins = LayOutHistograms(counts);
  BatchPlotLayout layout;
  layout.constant = bins.constant;
  int row = 0;
  for (const HistogramRow& histograms : bins.rows) {
    // Each column's tallest bar is found before any panel is stored, because a shared row needs
    // the highest of them: 12, 30 and 18 runs give three scales of 30 when shared, and 12, 30 and
    // 18 when not.
    std::vector<std::int64_t> tallest;
    for (std::size_t column = 0; column < histograms.figures.size(); ++column) {
      const std::vector<std::int64_t> bars =
          CountsInBins(histograms.BinsOf(column), counts.Of(histograms.figures[column]));
      tallest.push_back(*std::max_element(bars.begin(), bars.end()));
    }
    const std::int64_t rowTallest = *std::max_element(tallest.begin(), tallest.end());
    if (!histograms.shared) layout.ownScaleRows.push_back(histograms.figures.front());
    for (std::size_t column = 0; column < histograms.figures.size(); ++column) {
      const QRect area(kBatchLeft + static_cast<int>(column) * (kPanelWidth + kColumnGap),
                       kBatchTop + row * (kPanelHeight + kRowGap), kPanelWidth, kPanelHeight);
      layout.panels.push_back({histograms.figures[column], area, histograms.BinsOf(column),
                               histograms.shared ? rowTallest : tallest[column]});
    }
    ++row;
  }
  layout.width = kBatchLeft + kHistogramColumns * kPanelWidth + (kHistogramColumns - 1) * kColumnGap + 40;
  // The last row has the bottom margin below it in place of a row gap: two rows give 100 + 500 -
  // 100 + 76 = 576.
  layout.height = kBatchTop + row * (kPanelHeight + kRowGap) - kRowGap + kBatchBottom;
  return layout;
}

std::string PlotBatchHistograms(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes) {
  const BatchPlotLayout layout = LayOutBatchPlot(totals, counts);
  PlotCanvas canvas(layout.width, layout.height);
  QPainter& p = canvas.Painter();
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPixelSize(15);
  p.save();
  p.setFont(bold);
  const BatchPlotTexts texts = BatchPlotTextsOf(totals, counts, firstSeed, mixes);
  p.drawText(QPointF(kBatchLeft, 30), PlotText(texts.title));
  p.restore();
  p.drawText(QPointF(kBatchLeft, 52), PlotText(texts.key));
  if (!texts.notes.empty()) {
    p.setPen(kBatchNote);
    p.drawText(QRectF(kBatchLeft, 60, layout.width - kBatchLeft - 20, 36), Qt::TextWordWrap,
               PlotText(fmt::format("{}", fmt::join(texts.notes, " "))));
    p.setPen(Qt::black);
  }
  for (const BatchPlotLayout::Panel& panel : layout.panels) {
    // The figure number indexes the figure descriptions and the totals alike, so both must keep
    // the same order.
    const auto figure = static_cast<std::size_t>(panel.figure);
    DrawHistogram(p, panel, Figures()[figure], counts.Of(panel.figure), Summarize(totals.figures[figure]));
    if (panel.area.left() == kBatchLeft)
      PlotPanel(p, panel.area, {0, 1}, {0, 1}).DrawYLabel(QString::fromLatin1(kHistogramRuns));
  }
  return canvas.Png();
}
