// The sweep's plot, read back from the picture: the band about a line reaches one standard
// deviation either side of the mean, on the scale the line's own heights give.
#include "media/sweep_plot.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "study/sweep_panels.h"

namespace {

QImage Decoded(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

// What a pixel of a series shows: its band (its colour, translucent, over white or a grid
// line), its line, or neither.
enum class Seen { Other, Band, Line };

Seen SeenAs(QRgb pixel, const QColor& colour) {
  const int rgb[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  const int own[3] = {colour.red(), colour.green(), colour.blue()};
  if (std::abs(rgb[0] - own[0]) + std::abs(rgb[1] - own[1]) + std::abs(rgb[2] - own[2]) < 60)
    return Seen::Line;
  const double alpha = 55 / 255.0;
  double under[3];
  for (int i = 0; i < 3; ++i) under[i] = (rgb[i] - alpha * own[i]) / (1 - alpha);
  const auto [low, high] = std::minmax({under[0], under[1], under[2]});
  return low > 190 && high < 258 && high - low < 14 ? Seen::Band : Seen::Other;
}

// A stretch of a series down a column: the band's ends and the line's middle.
struct Stretch {
  int top = -1, bottom = -1;
  double line = -1;
};

// The column's stretches of the series, top to bottom (antialiased edges are let pass).
std::vector<Stretch> Stretches(const QImage& image, int x, const QColor& colour) {
  std::vector<Stretch> found;
  Stretch s;
  int lineFrom = -1, lineTo = -1, gap = 0;
  const auto end = [&] {
    if (s.top >= 0 && lineFrom >= 0) {
      s.line = (lineFrom + lineTo) / 2.0;
      found.push_back(s);
    }
    s = {}, lineFrom = lineTo = -1;
  };
  for (int y = 0; y < image.height(); ++y) {
    const Seen seen = SeenAs(image.pixel(x, y), colour);
    if (seen == Seen::Other) {
      if (s.top >= 0 && ++gap > 3) end();
      continue;
    }
    gap = 0;
    if (s.top < 0) s.top = y;
    s.bottom = y;
    if (seen == Seen::Line) {
      if (lineFrom < 0) lineFrom = y;
      lineTo = y;
    }
  }
  end();
  return found;
}

// The last panel (the swept approach's mean catch-up, one line, on a range of its own): the
// band about the line, read halfway between shares, clear of the dots, where its edges and
// the line run straight from share to share.
TEST(SweepPlot, TheBandIsOneStandardDeviationEitherSideOfTheMean) {
  const SweepPanel panel = SweepPanels(Approach::W).back();
  ASSERT_EQ(panel.series.size(), 1u);
  const QColor colour(QString::fromStdString(panel.series[0].colour));
  const SweepPlan plan{Approach::W, {10, 90, 20}, DefaultMixSet(), 5, 40, 2};
  const std::vector<SweepPoint> points = PlaySweep(plan);
  const std::vector<int> shares = plan.shares.Shares();
  const QImage image = Decoded(PlotSweep(Approach::W, shares, points));
  const auto lowest = [&](int x) {
    const std::vector<Stretch> all = Stretches(image, x, colour);
    return all.empty() ? Stretch{} : all.back();
  };

  // The band's first and last columns are the first and last shares' (the legend's swatch
  // stands apart, to the right).
  int first = 0;
  while (first < image.width() && lowest(first).top < 0) ++first;
  int last = first;
  while (last + 1 < image.width() && lowest(last + 1).top >= 0) ++last;
  ASSERT_LT(first + 100, last);
  std::vector<Stretch> at;
  std::vector<double> means, sds;
  for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
    const double x = first + (last - first) * ((shares[i] + shares[i + 1]) / 2.0 - shares.front()) /
                                 static_cast<double>(shares.back() - shares.front());
    at.push_back(lowest(static_cast<int>(std::lround(x))));
    const Summary s = points[i].Of(panel.series[0].figure), t = points[i + 1].Of(panel.series[0].figure);
    means.push_back((*s.mean + *t.mean) / 2);
    sds.push_back((*s.standardDeviation + *t.standardDeviation) / 2);
    ASSERT_GE(at.back().line, 0) << "no line between " << shares[i] << "% and " << shares[i + 1] << "%";
  }
  // Pixels per unit, from the two places whose means lie farthest apart.
  const auto [low, high] = std::minmax_element(means.begin(), means.end());
  const auto a = static_cast<std::size_t>(low - means.begin()),
             b = static_cast<std::size_t>(high - means.begin());
  ASSERT_GT(std::abs(at[a].line - at[b].line), 20);
  const double pixelsPerUnit = (at[a].line - at[b].line) / (*high - *low);
  const auto [rangeLow, rangeHigh] = SweepPanelRange(panel, points);
  int checked = 0;
  for (std::size_t i = 0; i < at.size(); ++i) {
    const std::string where = std::to_string(shares[i]) + "% to " + std::to_string(shares[i + 1]) + "%";
    if (sds[i] * pixelsPerUnit < 4) continue;  // too thin to tell from the line
    if (means[i] + sds[i] < rangeHigh) {
      EXPECT_NEAR(at[i].top, at[i].line - sds[i] * pixelsPerUnit, 2.0) << "top, " << where;
      ++checked;
    }
    if (means[i] - sds[i] > rangeLow) {
      EXPECT_NEAR(at[i].bottom, at[i].line + sds[i] * pixelsPerUnit, 2.0) << "bottom, " << where;
      ++checked;
    }
  }
  EXPECT_GE(checked, 3);
}

}  // namespace
