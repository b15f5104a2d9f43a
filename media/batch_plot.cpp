#include "media/batch_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "media/plot_canvas.h"
#include "study/batch_report.h"

namespace {

constexpr int kColumns = 4;
constexpr int kPanelWidth = 270, kPanelHeight = 150;
constexpr int kLeft = 80, kTop = 100, kColumnGap = 70, kRowGap = 100, kBottom = 80;
constexpr int kMostBins = 40;
constexpr std::size_t kFewestBins = 7;
const QColor kBars(120, 150, 190), kMean(200, 30, 30), kNote(90, 90, 90);

using Values = std::map<double, std::int64_t>;

// Bins of equal width over a row's values: one per value where the values are whole and few.
struct Bins {
  double start, width;
  std::size_t count;
  double End() const { return start + width * static_cast<double>(count); }
};

Bins BinsOver(const std::vector<const Values*>& row, bool whole) {
  double low = INFINITY, high = -INFINITY;
  long long step = 0;  // the values' common spacing, such as 36 for capacities
  for (const Values* values : row) {
    if (values->empty()) continue;
    low = std::min(low, values->begin()->first);
    high = std::max(high, values->rbegin()->first);
    for (const auto& [value, count] : *values)
      step = std::gcd(step, static_cast<long long>(std::llround(value - values->begin()->first)));
  }
  double width = 1;
  if (whole) {
    // The same grid for every panel of the row: spacings measured from one value of it.
    for (const Values* values : row) {
      if (!values->empty())
        step = std::gcd(step, static_cast<long long>(std::llround(values->begin()->first - low)));
    }
    const double grid = std::max(1.0, static_cast<double>(step));
    width = grid * std::max(1.0, std::ceil((high - low) / grid / kMostBins));
  } else {
    width = high > low ? (high - low) / kMostBins : 1;
  }
  Bins bins{whole || high == low ? low - width / 2 : low, width, 0};
  bins.count = static_cast<std::size_t>(std::floor((high - bins.start) / width)) + 1;
  if (bins.count < kFewestBins) {  // a few values alone would fill the panel: room either side
    const std::size_t extra = kFewestBins - bins.count;
    bins.start -= width * static_cast<double>(extra / 2);
    bins.count = kFewestBins;
  }
  return bins;
}

std::vector<std::int64_t> Counted(const Bins& bins, const Values& values) {
  std::vector<std::int64_t> counts(bins.count, 0);
  for (const auto& [value, count] : values) {
    const auto bin = static_cast<std::size_t>(std::floor((value - bins.start) / bins.width));
    counts[std::min(bin, counts.size() - 1)] += count;
  }
  return counts;
}

// One value in every run that has the figure, or no run with it at all.
bool IsConstant(const Values& values) { return values.size() <= 1; }

QString Text(const std::string& text) { return QString::fromStdString(text); }

void DrawHistogram(QPainter& p, const BatchPlotLayout::Panel& panel, const Figure& figure,
                   const Values& values, const Summary& s) {
  const QString title = Text(figure.name);
  if (values.empty() || !s.mean) {
    PlotPanel(p, panel.area, {0, 1}, {0, 1}).DrawAxes(title + QStringLiteral(": no run has it"), 1, 0, 1, 0);
    return;
  }
  const Bins row{panel.xLow, panel.binWidth,
                 static_cast<std::size_t>(std::llround((panel.xHigh - panel.xLow) / panel.binWidth))};
  const std::vector<std::int64_t> counts = Counted(row, values);
  const double tallest = static_cast<double>(*std::max_element(counts.begin(), counts.end()));
  const double yStep = NiceStep(tallest, 4);
  const double yTop = std::ceil(tallest / yStep) * yStep;
  PlotPanel plot(p, panel.area, {panel.xLow, panel.xHigh}, {0, yTop});
  const double xStep = NiceStep(panel.xHigh - panel.xLow, 4);
  plot.DrawAxes(title, xStep, figure.whole || xStep >= 1 ? 0 : 1, yStep, 0);
  plot.DrawXLabel(Text(figure.unit));

  p.setPen(QPen(kBars.darker(130), 0.5));
  p.setBrush(kBars);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const double left = row.start + row.width * static_cast<double>(i);
    p.drawRect(QRectF(plot.At(left, static_cast<double>(counts[i])), plot.At(left + row.width, 0)));
  }
  // The mean, and its confidence interval as a band (narrow when there are many runs).
  QColor band = kMean;
  band.setAlpha(70);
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
  p.drawText(QPointF(panel.area.left(), panel.area.bottom() + 56), Text(label));
}

// "W_no_gap 0, S_no_gap 0, ...": the figures that fill no panel.
std::string ConstantsLine(const std::vector<int>& constant, const HistogramCounts& counts) {
  std::vector<std::string> named;
  for (int figure : constant) {
    const Values& values = counts.Of(figure);
    const std::string& name = Figures()[static_cast<std::size_t>(figure)].name;
    named.push_back(values.empty() ? name + " (no run has it)"
                                   : fmt::format("{} {}", name, values.begin()->first));
  }
  return fmt::format("The same in every run, so not drawn: {}", fmt::join(named, ", "));
}

}  // namespace

BatchPlotLayout LayOutBatchPlot(const BatchTotals&, const HistogramCounts& counts) {
  BatchPlotLayout layout;
  const std::vector<int>& figures = PlottedFigures();
  int row = 0;
  for (std::size_t first = 0; first < figures.size(); first += kColumns) {
    std::vector<int> group(figures.begin() + static_cast<std::ptrdiff_t>(first),
                           figures.begin() + static_cast<std::ptrdiff_t>(first + kColumns));
    std::vector<const Values*> values;
    for (int figure : group) values.push_back(&counts.Of(figure));
    if (std::all_of(values.begin(), values.end(), [](const Values* v) { return IsConstant(*v); })) {
      layout.constant.insert(layout.constant.end(), group.begin(), group.end());
      continue;
    }
    std::vector<const Values*> withValues;
    std::copy_if(values.begin(), values.end(), std::back_inserter(withValues),
                 [](const Values* v) { return !v->empty(); });
    const Bins bins = BinsOver(withValues, Figures()[static_cast<std::size_t>(group[0])].whole);
    for (int column = 0; column < kColumns; ++column) {
      const QRect area(kLeft + column * (kPanelWidth + kColumnGap), kTop + row * (kPanelHeight + kRowGap),
                       kPanelWidth, kPanelHeight);
      layout.panels.push_back(
          {group[static_cast<std::size_t>(column)], area, bins.start, bins.End(), bins.width});
    }
    ++row;
  }
  layout.width = kLeft + kColumns * kPanelWidth + (kColumns - 1) * kColumnGap + 40;
  layout.height = kTop + row * (kPanelHeight + kRowGap) + kBottom;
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
  p.drawText(QPointF(kLeft, 30),
             Text("How the figures of a batch's runs are spread: " + BatchHeading(totals, firstSeed, mixes)));
  p.restore();
  p.drawText(QPointF(kLeft, 52), QStringLiteral("Bars: runs per value of each figure, the panels of a row on "
                                                "one scale; red: the mean and its 95% confidence interval"));
  if (!layout.constant.empty()) {
    p.setPen(kNote);
    p.drawText(QRectF(kLeft, 60, layout.width - kLeft - 20, 36), Qt::TextWordWrap,
               Text(ConstantsLine(layout.constant, counts)));
    p.setPen(Qt::black);
  }
  for (const BatchPlotLayout::Panel& panel : layout.panels) {
    const auto figure = static_cast<std::size_t>(panel.figure);
    DrawHistogram(p, panel, Figures()[figure], counts.Of(panel.figure), Summarize(totals.figures[figure]));
    if (panel.area.left() == kLeft)
      PlotPanel(p, panel.area, {0, 1}, {0, 1}).DrawYLabel(QStringLiteral("runs"));
  }
  return canvas.Png();
}
