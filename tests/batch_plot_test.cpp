// The batch's histograms, read back from the picture: a bar per value as tall as its count,
// the largest value in a bar of its own, the mean's line where the mean is, and rows that
// share their scales only where that squashes no panel.
#include "media/batch_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/constant_figure_rows.h"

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

// A batch of `rows` as the plot counts, lays out and draws it.
struct PlottedBatch {
  BatchTotals totals;
  HistogramCounts histograms;
  BatchPlotLayout layout;
  QImage image;
};

PlottedBatch Plotted(const std::vector<FigureRow>& rows, const MixSet& mixes = DefaultMixSet()) {
  PlottedBatch plotted;
  plotted.totals.Add(rows);
  plotted.histograms.Add(rows);
  plotted.layout = LayOutBatchPlot(plotted.totals, plotted.histograms);
  plotted.image = Decoded(PlotBatchHistograms(plotted.totals, plotted.histograms, 1, mixes));
  return plotted;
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
  const PlottedBatch plotted = Plotted(rows);
  const QImage& image = plotted.image;
  const BatchPlotLayout& layout = plotted.layout;
  ASSERT_FALSE(layout.panels.empty());
  ASSERT_EQ(layout.panels[0].figure, PlottedFigures()[0]);
  const QRect area = layout.panels[0].area;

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

// Below the last row come its units and means, and then the picture ends: neither a text cut
// off nor a band left empty, whatever the number of rows.
TEST(BatchPlot, ThePictureEndsJustBelowTheLastRowsMeans) {
  for (const std::size_t drawnFigures : {std::size_t{4}, PlottedFigures().size()}) {
    std::vector<FigureRow> rows;
    for (int run = 0; run < 30; ++run) {
      FigureRow row;
      row.fill(0);  // constant, so not drawn, unless it is among the first drawnFigures
      for (std::size_t i = 0; i < drawnFigures; ++i)
        row[static_cast<std::size_t>(PlottedFigures()[i])] = run % static_cast<int>(i + 2);
      rows.push_back(row);
    }
    const PlottedBatch plotted = Plotted(rows);
    const QImage& image = plotted.image;
    const BatchPlotLayout& layout = plotted.layout;
    ASSERT_EQ(image.height(), layout.height);
    int lowest = 0;  // the lowest row of pixels with anything drawn
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) lowest = y;
    const int mean = layout.panels.back().area.bottom() + 50;  // the mean's line of text
    EXPECT_GT(lowest, mean) << drawnFigures << " figures: no mean below the last row";
    EXPECT_GE(image.height() - 1 - lowest, 8) << drawnFigures << " figures: the last texts touch the edge";
    EXPECT_LE(image.height() - 1 - lowest, 24) << drawnFigures << " figures: an empty band at the bottom";
  }
}

// Every panel's red band spans its mean's 95% confidence interval, read on the scale its bars
// give: the first drawn bin's left edge to the last one's right edge.
TEST(BatchPlot, TheBandSpansTheMeansConfidenceInterval) {
  const std::vector<FigureRow> rows = PlayBatchRows({DefaultMixSet(), 1, 30, 2});
  const PlottedBatch plotted = Plotted(rows);
  const BatchTotals& totals = plotted.totals;
  const HistogramCounts& histograms = plotted.histograms;
  const QImage& image = plotted.image;
  const BatchPlotLayout& layout = plotted.layout;
  const QRgb overWhite = UnderTheBand(Qt::white), overBar = UnderTheBand(kBar);
  int checked = 0;
  for (const BatchPlotLayout::Panel& panel : layout.panels) {
    const std::string& name = Figures()[static_cast<std::size_t>(panel.figure)].name;
    const Summary s = Summarize(totals.figures[static_cast<std::size_t>(panel.figure)]);
    const std::vector<std::int64_t> counts = CountsInBins(panel.bins, histograms.Of(panel.figure));
    const auto first = std::find_if(counts.begin(), counts.end(), [](std::int64_t n) { return n > 0; });
    const auto last = std::find_if(counts.rbegin(), counts.rend(), [](std::int64_t n) { return n > 0; });
    const std::vector<Bar> bars = BarsIn(image, panel.area);
    if (!s.confidenceLow || bars.empty()) continue;
    const double from = panel.bins.start + panel.bins.width * static_cast<double>(first - counts.begin());
    const double to = panel.bins.start + panel.bins.width * static_cast<double>(counts.rend() - last);
    const double pixelsPerValue = (bars.back().right + 1 - bars.front().left) / (to - from);
    const auto at = [&](double value) { return bars.front().left + (value - from) * pixelsPerValue; };
    if (at(*s.confidenceLow) < panel.area.left() + 2 || at(*s.confidenceHigh) > panel.area.right() - 2)
      continue;
    // Its columns in a line under the frame's top, over white and over bars alike.
    int left = -1, right = -1;
    for (int x = panel.area.left() + 1; x < panel.area.right(); ++x) {
      const QRgb pixel = image.pixel(x, panel.area.top() + 3);
      if (pixel != overWhite && pixel != overBar) continue;
      if (left < 0) left = x;
      right = x;
    }
    ASSERT_GE(left, 0) << name << ": no band";
    EXPECT_NEAR(left, at(*s.confidenceLow), 1.5) << name;
    EXPECT_NEAR(right + 1, at(*s.confidenceHigh), 1.5) << name;
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

// The rules of the layout: a row whose figures are the same in every run is named, not drawn;
// the panels of a row share one x range.
TEST(BatchPlot, ConstantFiguresAreNamedAndTheFourPanelsOfARowShareTheirRange) {
  const std::vector<FigureRow> rows = ConstantFigureRows();
  BatchTotals totals;
  totals.Add(rows);
  HistogramCounts histograms;
  histograms.Add(rows);
  const BatchPlotLayout layout = LayOutBatchPlot(totals, histograms);

  std::vector<int> drawn;
  for (const auto& panel : layout.panels) drawn.push_back(panel.figure);
  ASSERT_EQ(drawn.size(),
            8u);  // the capacities and the access spaces; S's constant capacity still in its row
  for (const char* name : {"W_no_gap", "N_fall_back", "E_catch_up_mean"})
    EXPECT_NE(std::find(layout.constant.begin(), layout.constant.end(), *FigureIndex(name)),
              layout.constant.end());
  EXPECT_EQ(layout.constant.size(), 12u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.panels[i].bins.start, layout.panels[0].bins.start) << i;
    EXPECT_EQ(layout.panels[i].bins.End(), layout.panels[0].bins.End()) << i;
    EXPECT_EQ(layout.panels[i].bins.width, layout.panels[0].bins.width) << i;
    EXPECT_EQ(layout.panels[i].tallest, layout.panels[0].tallest) << i;
  }
  EXPECT_LE(layout.panels[0].bins.start, 2500);  // N's least capacity is within the row's range
  EXPECT_GE(layout.panels[0].bins.End(), 3072);  // W's greatest
  EXPECT_TRUE(layout.ownScaleRows.empty());
}

// W nearly all straight beside S nearly all turning: W's catch-ups reach -2000 while the
// others stay near 60. One range would squash those three into a bar at its edge; each gets
// its own, as the subtitle says. The capacities keep one range and one height scale.
TEST(BatchPlot, AnExtremeMixGivesASquashedRowScalesOfItsOwn) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::W] = {80, 10, 7};
  mixes[Approach::S] = {20, 60, 10};
  const std::vector<FigureRow> rows = PlayBatchRows({mixes, 1, 2000, 2});
  const PlottedBatch plotted = Plotted(rows, mixes);
  const HistogramCounts& histograms = plotted.histograms;
  const QImage& image = plotted.image;
  const BatchPlotLayout& layout = plotted.layout;
  EXPECT_NE(
      std::find(layout.ownScaleRows.begin(), layout.ownScaleRows.end(), *FigureIndex("W_catch_up_mean")),
      layout.ownScaleRows.end());
  EXPECT_EQ(std::find(layout.ownScaleRows.begin(), layout.ownScaleRows.end(), *FigureIndex("W_capacity")),
            layout.ownScaleRows.end());

  std::vector<double> capacityPixelsPerRun;
  for (const BatchPlotLayout::Panel& panel : layout.panels) {
    const std::string& name = Figures()[static_cast<std::size_t>(panel.figure)].name;
    const std::vector<Bar> bars = BarsIn(image, panel.area);
    ASSERT_FALSE(bars.empty()) << name;
    // No bar touches the frame, so none looks cut.
    EXPECT_GT(bars.front().left, panel.area.left() + 1) << name;
    EXPECT_LT(bars.back().right, panel.area.right() - 1) << name;
    if (name.ends_with("catch_up_mean")) {  // spread over the panel, not squashed into one bar
      int covered = 0;
      for (const Bar& bar : bars) covered += bar.right - bar.left + 1;
      EXPECT_GT(covered, panel.area.width() / 4) << name;
    }
    if (name.ends_with("capacity")) {  // one height scale: pixels per run alike across the row
      const int highest = std::min_element(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) {
                            return a.top < b.top;
                          })->top;
      const std::vector<std::int64_t> counts = CountsInBins(panel.bins, histograms.Of(panel.figure));
      capacityPixelsPerRun.push_back((panel.area.bottom() - highest) /
                                     static_cast<double>(*std::max_element(counts.begin(), counts.end())));
    }
  }
  ASSERT_EQ(capacityPixelsPerRun.size(), 4u);
  for (double pixelsPerRun : capacityPixelsPerRun)
    EXPECT_NEAR(pixelsPerRun, capacityPixelsPerRun[0], capacityPixelsPerRun[0] * 0.05);
}

}  // namespace
