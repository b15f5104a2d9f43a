// The batch's histograms, read back from the picture: a bar per value as tall as its count,
// the largest value in a bar of its own, and the mean's line where the mean is.
#include "media/batch_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QColor kBar(120, 150, 190), kMeanLine(200, 30, 30);

// `colour` as it shows under the plot's translucent confidence band.
QRgb UnderTheBand(const QColor& colour) {
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.fill(colour);
  QColor band = kMeanLine;
  band.setAlpha(70);
  QPainter(&pixel).fillRect(0, 0, 1, 1, band);
  return pixel.pixel(0, 0);
}

QImage Decoded(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

// A bar as the picture shows it: the columns its fill covers, and the top of its fill.
struct Bar {
  int left, right, top;
  double Middle() const { return (left + right) / 2.0; }
};

std::vector<Bar> BarsIn(const QImage& image, const QRect& area) {
  const QRgb bar = kBar.rgb(), banded = UnderTheBand(kBar);
  std::vector<Bar> bars;
  for (int x = area.left() + 1; x < area.right(); ++x) {
    int top = -1;
    for (int y = area.top() + 1; y < area.bottom() && top < 0; ++y) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == bar || pixel == banded) top = y;
    }
    if (top < 0) continue;
    // The band's edges and the mean's line cross bars; a bar goes on past them at its height.
    if (!bars.empty() && x - bars.back().right <= 4 && std::abs(bars.back().top - top) <= 1) {
      bars.back().right = x;
    } else {
      bars.push_back({x, x, top});
    }
  }
  return bars;
}

// The column in `area` most of whose height is the mean's line.
int MeanLineIn(const QImage& image, const QRect& area) {
  int best = -1, most = 0;
  for (int x = area.left(); x <= area.right(); ++x) {
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) red += image.pixel(x, y) == kMeanLine.rgb();
    if (red > most) best = x, most = red;
  }
  return most > area.height() / 2 ? best : -1;
}

TEST(BatchPlot, BarsAreAsTallAsTheirCountsAndTheMeanStandsWhereItIs) {
  // W's capacity, the first plotted figure, on six runs: 1000 three times, 1036 once and
  // 1072, the largest, twice; capacities step by 36, so each value has its own bar.
  const std::vector<std::pair<double, int>> counts = {{1000, 3}, {1036, 1}, {1072, 2}};
  std::vector<FigureRow> rows;
  for (const auto& [value, count] : counts) {
    for (int i = 0; i < count; ++i) {
      FigureRow row;
      row.fill(std::numeric_limits<double>::quiet_NaN());
      row[static_cast<std::size_t>(PlottedFigures()[0])] = value;
      rows.push_back(row);
    }
  }
  BatchTotals totals;
  totals.Add(rows);
  HistogramCounts histograms;
  histograms.Add(rows);
  const QImage image = Decoded(PlotBatchHistograms(totals, histograms, 1, DefaultMixSet()));
  const QRect area = HistogramPanelArea(0);

  const std::vector<Bar> bars = BarsIn(image, area);
  ASSERT_EQ(bars.size(), counts.size());
  const double pixelsPerRun = (area.bottom() - bars[0].top) / 3.0;
  for (std::size_t i = 0; i < bars.size(); ++i)
    EXPECT_NEAR(area.bottom() - bars[i].top, counts[i].second * pixelsPerRun, 1.5) << "bar " << i;

  // The bars' middles stand at their values, which places the mean of 1030 on the x axis.
  const double pixelsPerValue = (bars[2].Middle() - bars[0].Middle()) / (1072 - 1000);
  EXPECT_NEAR(bars[1].Middle(), bars[0].Middle() + 36 * pixelsPerValue, 1.0);
  EXPECT_NEAR(MeanLineIn(image, area), bars[0].Middle() + 30 * pixelsPerValue, 1.5);
}

}  // namespace
