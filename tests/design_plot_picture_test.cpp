// The design's picture, read back: every heatmap cell in its point's colour or marked as
// skipped, a ring on each undecided cell and on no other, the frontier's line at each column's
// described height, and a colour key from the least mean to the greatest; the effects' dots
// filled where significant.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/design_plot.h"
#include "study/comparison_groups.h"

namespace {

QImage Decoded(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

int Distance(QRgb pixel, Rgb c) {
  return std::abs(qRed(pixel) - c.Red) + std::abs(qGreen(pixel) - c.Green) + std::abs(qBlue(pixel) - c.Blue);
}

DesignPlan GridPlan() {
  DesignPlan plan;
  plan.factors = {{Approach::W, EditedShare::Straight, {0, 20, 40, 60, 80, 100}},
                  {Approach::S, EditedShare::Right, {0, 20, 40, 60, 70}}};
  plan.givenMixes = DefaultMixSet();
  plan.limit = DesignLimit{*FigureIndex("W_fall_back"), true, 5};
  plan.firstSeed = 3;
  plan.runsPerPoint = 80;
  plan.threads = 3;
  return plan;
}

TEST(DesignPlotPicture, EachHeatmapCellShowsItsPointAndTheFrontierRunsWhereDescribed) {
  const DesignPlan plan = GridPlan();
  const DesignPlot plot = DescribeDesignPlot(plan, FindingsOf(plan, PlayDesign(plan)));
  const DesignHeatmaps& maps = plot.heatmaps;
  const QImage image = Decoded(PlotDesign(plot));
  const HeatmapLayout layout = LayOutHeatmaps(plot);
  ASSERT_EQ(image.height(), layout.height);
  ASSERT_EQ(layout.maps.size(), maps.maps.size());
  const double columns = static_cast<double>(maps.xLevels.size()),
               rows = static_cast<double>(maps.yLevels.size());
  int undecided = 0, skipped = 0;
  for (std::size_t m = 0; m < maps.maps.size(); ++m) {
    const DesignHeatmap& map = maps.maps[m];
    const QRect area = layout.maps[m].cells;
    SCOPED_TRACE(map.title);
    const double width = area.width() / columns, height = area.height() / rows;
    for (const HeatCell& cell : map.cells) {
      const double left = area.left() + cell.column * width,
                   top = area.bottom() + 1 - (cell.row + 1) * height;
      // Its colour a quarter in from its corner: clear of the frontier on its edges, of a ring
      // and of a cross.
      const QRgb corner =
          image.pixel(static_cast<int>(left + width * 0.2), static_cast<int>(top + height * 0.85));
      const Rgb wanted = cell.colour ? *cell.colour : kSkippedCell;
      EXPECT_LE(Distance(corner, wanted), 3) << cell.text;
      if (cell.skipped) {
        ++skipped;
        const QRgb cross =
            image.pixel(static_cast<int>(left + width / 2), static_cast<int>(top + height / 2));
        EXPECT_LE(Distance(cross, kSkippedCross), 60) << "the cross of " << cell.text;
      }
      bool ring = false;
      for (int y = static_cast<int>(top) + 1; y < static_cast<int>(top + height) - 1; ++y) {
        for (int x = static_cast<int>(left) + 1; x < static_cast<int>(left + width) - 1; ++x)
          ring = ring || Distance(image.pixel(x, y), kUndecidedMark) < 20;
      }
      EXPECT_EQ(ring, cell.undecided) << cell.text;
      undecided += cell.undecided;
    }
    // The key: the least mean's colour at its left end, the greatest's at its right.
    const QRect key = layout.maps[m].key;
    EXPECT_LE(Distance(image.pixel(key.left(), key.center().y()), kHeatScale[0]), 3);
    EXPECT_LE(Distance(image.pixel(key.right(), key.center().y()), std::end(kHeatScale)[-1]), 3);
    // The frontier: down the middle of each column, its line where the description has it.
    for (std::size_t c = 0; c < maps.xLevels.size(); ++c) {
      const int x = static_cast<int>(area.left() + (c + 0.5) * width);
      std::vector<int> red;
      for (int y = area.top() - 3; y <= area.bottom() + 3; ++y) {
        if (Distance(image.pixel(x, y), kFrontierLine) < 60) red.push_back(y);
      }
      ASSERT_FALSE(red.empty()) << "no frontier in column " << c;
      const double wanted = area.bottom() + 1 - maps.frontier[2 * c].second * height;
      EXPECT_NEAR((red.front() + red.back()) / 2.0, wanted, 2.0) << "column " << c;
      EXPECT_LE(red.back() - red.front(), 4) << "column " << c << ": one line, not a filled cell";
    }
  }
  EXPECT_GT(skipped, 0);
  EXPECT_GT(undecided, 0) << "the seeds chosen leave some point undecided";
}

TEST(DesignPlotPicture, TheEffectsFillTheSignificantDotsOnlyEachWhereItsCoefficientIs) {
  DesignPlan plan = GridPlan();
  plan.limit.reset();
  plan.factors.push_back({Approach::E, EditedShare::Straight, {0, 100}});
  plan.latinPoints = 16;
  const DesignPlot plot = DescribeDesignPlot(plan, FindingsOf(plan, PlayDesign(plan)));
  ASSERT_EQ(plot.kind, DesignPlotKind::Effects);
  int significant = 0, open = 0;
  for (const EffectRow& row : plot.effects.rows) {
    for (const EffectCell& cell : row.cells) {
      if (cell.src) (cell.significant ? significant : open) += 1;
    }
  }
  ASSERT_GT(significant, 0);
  ASSERT_GT(open, 0);
  const QImage image = Decoded(PlotDesign(plot));
  // A filled dot is a disc of the significant colour; a bar, 2 pixels high, holds no 5 x 5
  // square of it, and an open dot is white inside. Dots are counted by such squares, those
  // within a dot's width of one counted already being the same dot.
  std::vector<QPoint> dots;
  for (int y = 2; y + 2 < image.height(); ++y) {
    for (int x = 2; x + 2 < image.width(); ++x) {
      bool square = true;
      for (int dy = -2; dy <= 2 && square; ++dy) {
        for (int dx = -2; dx <= 2 && square; ++dx)
          square = Distance(image.pixel(x + dx, y + dy), kSignificant) < 30;
      }
      const bool counted = std::any_of(dots.begin(), dots.end(), [&](QPoint d) {
        return std::abs(d.x() - x) < 10 && std::abs(d.y() - y) < 10;
      });
      if (square && !counted) dots.emplace_back(x, y);
    }
  }
  EXPECT_EQ(static_cast<int>(dots.size()), significant);
  // Each where its row and its coefficient put it.
  const EffectsLayout layout = LayOutEffects(plot);
  for (std::size_t r = 0; r < plot.effects.rows.size(); ++r) {
    for (std::size_t f = 0; f < plot.effects.factors.size(); ++f) {
      const EffectCell& cell = plot.effects.rows[r].cells[f];
      if (!cell.significant) continue;
      const double x = layout.X(f, *cell.src), y = layout.Middle(r);
      EXPECT_TRUE(std::any_of(dots.begin(), dots.end(),
                              [&](QPoint d) { return std::abs(d.x() - x) <= 3 && std::abs(d.y() - y) <= 3; }))
          << cell.text << " at " << x << ", " << y;
    }
  }
}

}  // namespace
