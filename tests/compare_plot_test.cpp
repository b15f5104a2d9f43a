// The comparison's plot, read back from the picture: a row is red exactly when its paired
// t test's p is below 1 - confidence; with several scenarios, each pair's lane is in the
// pair's colour, filled exactly where the difference stands after Holm's adjustment.
#include "media/compare_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "study/comparison_groups.h"
#include "tests/pixels.h"
#include "tests/three_scenarios.h"

namespace {

const QRgb kRed = qRgb(200, 30, 30);

bool DrawnInRed(const QImage& image, const QRect& row) {
  for (int y = row.top(); y <= row.bottom(); ++y) {
    for (int x = kComparisonScaleLeft; x <= kComparisonScaleRight; ++x) {
      if (image.pixel(x, y) == kRed) return true;
    }
  }
  return false;
}

// Twenty paired runs. Figure i's differences B - A are i / 8 plus a spread that is the same
// for every figure, so the figures run from no difference to a plain one, through p-values
// near every level.
ComparisonTotals Totals() {
  ComparisonTotals totals;
  const double spread[] = {1.0, -0.7, 0.4, -1.2, 0.9, -0.3, 0.6, -0.8, 1.1, -0.5,
                           0.2, -0.9, 0.7, -0.4, 1.3, -0.6, 0.3, -1.0, 0.8, -0.2};
  for (double noise : spread) {
    FigureRow a, b;
    for (int i = 0; i < kFigureCount; ++i) {
      a[static_cast<std::size_t>(i)] = 50;
      b[static_cast<std::size_t>(i)] = 50 + i / 8.0 + noise;
    }
    const FigureRow paired[] = {a, b};
    totals.Add(paired);
  }
  return totals;
}

TEST(ComparePlot, ARowIsRedExactlyWhenPIsBelowTheLevel) {
  const ComparisonTotals totals = Totals();
  int red = 0, grey = 0;
  for (double confidence : {0.9, 0.95, 0.99}) {
    const std::string png = PlotComparison(totals, confidence, "A against B");
    const QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    const ComparisonLayout layout = LayOutComparison(totals, confidence);
    for (const ComparisonLayout::Group& group : layout.groups) {
      for (const ComparisonLayout::Row& row : group.rows) {
        const FigureComparison c = CompareFigure(totals, row.figure, confidence);
        ASSERT_TRUE(c.p);
        const bool expected = *c.p < 1 - confidence;
        EXPECT_EQ(DrawnInRed(image, row.area), expected)
            << "figure " << row.figure << ", p " << *c.p << ", confidence " << confidence;
        (expected ? red : grey) += 1;
      }
    }
  }
  EXPECT_GT(red, 0);  // both colours are seen, so the rule is tested both ways
  EXPECT_GT(grey, 0);
}

// Figures that come out exactly the same are named, not drawn; the rest are grouped by unit,
// each group on one axis.
TEST(ComparePlot, UnchangedFiguresAreListedAndTheRestGroupedByUnit) {
  ComparisonTotals totals;
  for (int run = 0; run < 10; ++run) {
    FigureRow a, b;
    a.fill(10);
    b.fill(10);  // the same in A and B ...
    for (const char* name : {"W_capacity", "access_up", "W_straight", "W_catch_up_mean"})
      b[static_cast<std::size_t>(*FigureIndex(name))] = 12 + run % 3;  // ... but for these
    const FigureRow paired[] = {a, b};
    totals.Add(paired);
  }
  const ComparisonLayout layout = LayOutComparison(totals, 0.95);
  EXPECT_EQ(layout.unchanged.size(), static_cast<std::size_t>(kFigureCount - 4));
  ASSERT_EQ(layout.groups.size(), 4u);
  const char* units[] = {"vehicles", "spaces", "vehicles per hour", "pixels"};
  const char* drawn[] = {"W_straight", "access_up", "W_capacity", "W_catch_up_mean"};
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_EQ(layout.groups[g].unit, units[g]);
    ASSERT_EQ(layout.groups[g].rows.size(), 1u);
    EXPECT_EQ(layout.groups[g].rows[0].figure, *FigureIndex(drawn[g]));
    EXPECT_GE(layout.groups[g].reach, 3.0);  // the interval fits on the axis
  }
}

// A pixel of the colour, or of its antialiased edge over white.
bool Near(Rgb pixel, Rgb colour) {
  return std::abs(pixel.Red - colour.Red) + std::abs(pixel.Green - colour.Green) +
             std::abs(pixel.Blue - colour.Blue) <
         60;
}

// A lane's dot, read from the picture: where its pixels of `colour` centre, a little above the
// bar, and whether it is filled there or white (open).
struct Dot {
  bool found = false, filled = false;
};

Dot DotIn(const QImage& image, const QRect& lane, Rgb colour) {
  const int above = lane.top() + 5;  // above the bar, through the dot's ring or its fill
  int count = 0;
  double sum = 0;
  for (int x = kComparisonScaleLeft - 6; x <= kComparisonScaleRight + 6; ++x) {
    if (Near(PixelAt(image, x, above), colour)) ++count, sum += x;
  }
  if (count == 0) return {};
  const Rgb centre = PixelAt(image, static_cast<int>(std::lround(sum / count)), lane.top() + 6);
  const Rgb white{255, 255, 255};
  EXPECT_TRUE(centre == colour || centre == white) << "a dot neither filled nor open";
  return {true, centre == colour};
}

TEST(ComparePlotOfSeveral, EachPairIsInItsColourUnderALegendAndFilledExactlyWhereItStandsAfterHolm) {
  const ScenarioComparison compared = ThreeScenarios();
  const std::string png = PlotScenariosComparison(compared, 0.95, "three scenarios");
  const QImage image =
      QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
  const ScenariosComparisonLayout layout = LayOutScenariosComparison(compared, 0.95, "three scenarios");
  const ScenariosComparisonGroups shown = GroupScenariosComparison(compared, 0.95);
  ASSERT_EQ(image.height(), layout.height);

  ASSERT_EQ(layout.legend.size(), 3u);  // a swatch per pair, in its colour
  for (std::size_t pair = 0; pair < 3; ++pair) {
    const QRect& swatch = layout.legend[pair];
    EXPECT_EQ(CountPixels(image, swatch.left(), swatch.top(), swatch.right() + 1, swatch.bottom() + 1,
                          PairColour(pair)),
              swatch.width() * swatch.height())
        << shown.pairs[pair];
  }

  int filled = 0, open = 0;
  for (const ScenariosComparisonLayout::Group& group : layout.groups) {
    for (const ScenariosComparisonLayout::Row& row : group.rows) {
      ASSERT_EQ(row.lanes.size(), 3u);
      for (std::size_t pair = 0; pair < 3; ++pair) {
        const FigureComparison& c = shown.comparisons[static_cast<std::size_t>(row.figure)][pair];
        const Dot dot = DotIn(image, row.lanes[pair], PairColour(pair));
        ASSERT_TRUE(dot.found) << "figure " << row.figure << ", " << shown.pairs[pair];
        EXPECT_EQ(dot.filled, c.significant) << "figure " << row.figure << ", " << shown.pairs[pair];
        (dot.filled ? filled : open) += 1;
        // No other pair's colour strays into the lane.
        for (std::size_t other = 0; other < 3; ++other) {
          if (other != pair) {
            EXPECT_FALSE(DotIn(image, row.lanes[pair], PairColour(other)).found);
          }
        }
      }
    }
  }
  // The capacity's B1 - A and B2 - B1, the access's B1 - A and B2 - A, the spaces' three.
  EXPECT_EQ(filled, 7);
  // The catch-up's three (its raw p stands in two, adjusted in none), and the two pairs the same.
  EXPECT_EQ(open, 5);
}

}  // namespace
