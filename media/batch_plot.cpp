#include "media/batch_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "media/plot_canvas.h"
#include "study/batch_report.h"

namespace {

constexpr int kColumns = 4, kRows = 5;
constexpr int kPanelWidth = 270, kPanelHeight = 150;
constexpr int kLeft = 80, kTop = 90, kColumnGap = 70, kRowGap = 90;
constexpr int kMostBins = 40;
constexpr std::size_t kFewestBins = 7;
const QColor kBars(120, 150, 190), kMean(200, 30, 30);

// Bins of equal width over the values: one per value where the values are whole and few.
struct Bins {
  double start, width;
  std::vector<std::int64_t> counts;
};

Bins BinsOf(const std::map<double, std::int64_t>& values, bool whole) {
  const double low = values.begin()->first, high = values.rbegin()->first;
  double width = 1;
  if (whole) {
    double step = 0;  // the values' common spacing, such as 36 for capacities
    for (auto it = values.begin(); std::next(it) != values.end(); ++it) {
      const double gap = std::next(it)->first - it->first;
      step = step == 0 ? gap : std::gcd(static_cast<long long>(step), static_cast<long long>(gap));
    }
    width = std::max(1.0, step) * std::max(1.0, std::ceil((high - low) / std::max(1.0, step) / kMostBins));
  } else {
    width = high > low ? (high - low) / kMostBins : 1;
  }
  Bins bins{whole || high == low ? low - width / 2 : low, width, {}};
  std::size_t count = static_cast<std::size_t>(std::floor((high - bins.start) / width)) + 1;
  if (count < kFewestBins) {  // a few values alone would fill the panel: room either side
    const std::size_t extra = kFewestBins - count;
    bins.start -= width * static_cast<double>(extra / 2);
    count = kFewestBins;
  }
  bins.counts.assign(count, 0);
  for (const auto& [value, count] : values) {
    const auto bin = static_cast<std::size_t>(std::floor((value - bins.start) / width));
    bins.counts[std::min(bin, bins.counts.size() - 1)] += count;
  }
  return bins;
}

void DrawHistogram(QPainter& p, QRect area, const Figure& figure,
                   const std::map<double, std::int64_t>& values, const Summary& s) {
  const QString title = QString::fromStdString(figure.name);
  if (values.empty() || !s.mean) {
    PlotPanel(p, area, {0, 1}, {0, 1}).DrawAxes(title + QStringLiteral(": no run has it"), 1, 0, 1, 0);
    return;
  }
  const Bins bins = BinsOf(values, figure.whole);
  const double xLow = bins.start, xHigh = bins.start + bins.width * static_cast<double>(bins.counts.size());
  const double tallest = static_cast<double>(*std::max_element(bins.counts.begin(), bins.counts.end()));
  const double yStep = NiceStep(tallest, 4);
  PlotPanel panel(p, area, {xLow, xHigh}, {0, std::ceil(tallest / yStep) * yStep});
  const double xStep = NiceStep(xHigh - xLow, 4);
  panel.DrawAxes(title, xStep, figure.whole || xStep >= 1 ? 0 : 1, yStep, 0);

  p.setPen(QPen(kBars.darker(130), 0.5));
  p.setBrush(kBars);
  for (std::size_t i = 0; i < bins.counts.size(); ++i) {
    const double left = bins.start + bins.width * static_cast<double>(i);
    p.drawRect(QRectF(panel.At(left, static_cast<double>(bins.counts[i])), panel.At(left + bins.width, 0)));
  }
  // The mean, and its confidence interval as a band (narrow when there are many runs).
  QColor band = kMean;
  band.setAlpha(70);
  if (s.confidenceLow) {
    p.fillRect(QRectF(panel.At(*s.confidenceLow, panel.Area().height()), panel.At(*s.confidenceHigh, 0))
                   .intersected(QRectF(area)),
               band);
  }
  p.setPen(QPen(kMean, 1.5));
  p.drawLine(panel.At(*s.mean, 0), QPointF(panel.At(*s.mean, 0).x(), area.top()));
  const std::string label =
      s.confidenceLow
          ? fmt::format("mean {} ({} to {})", Fixed(s.mean, figure.decimals),
                        Fixed(s.confidenceLow, figure.decimals), Fixed(s.confidenceHigh, figure.decimals))
          : fmt::format("mean {}", Fixed(s.mean, figure.decimals));
  p.setPen(kMean);
  p.drawText(QPointF(area.left(), area.bottom() + 36), QString::fromStdString(label));
}

}  // namespace

QRect HistogramPanelArea(std::size_t position) {
  const int column = static_cast<int>(position) % kColumns, row = static_cast<int>(position) / kColumns;
  return {kLeft + column * (kPanelWidth + kColumnGap), kTop + row * (kPanelHeight + kRowGap), kPanelWidth,
          kPanelHeight};
}

std::string PlotBatchHistograms(const BatchTotals& totals, const HistogramCounts& counts,
                                std::uint32_t firstSeed, const MixSet& mixes) {
  const int width = kLeft + kColumns * kPanelWidth + (kColumns - 1) * kColumnGap + 40;
  const int height = kTop + kRows * kPanelHeight + (kRows - 1) * kRowGap + 70;
  PlotCanvas canvas(width, height);
  QPainter& p = canvas.Painter();
  QFont bold = p.font();
  bold.setBold(true);
  bold.setPixelSize(15);
  p.save();
  p.setFont(bold);
  p.drawText(QPointF(kLeft, 30), QString::fromStdString(BatchHeading(totals, firstSeed, mixes)));
  p.restore();
  p.drawText(QPointF(kLeft, 52),
             QStringLiteral("Runs per value of each figure; red: the mean and its 95% confidence interval"));

  const std::vector<int>& figures = PlottedFigures();
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const QRect area = HistogramPanelArea(i);
    const int figure = figures[i];
    DrawHistogram(p, area, Figures()[static_cast<std::size_t>(figure)], counts.Of(figure),
                  Summarize(totals.figures[static_cast<std::size_t>(figure)]));
  }
  return canvas.Png();
}
