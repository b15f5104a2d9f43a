// The bins of a batch's histograms: counts on their own grid, one range and width a row,
// figures without spread named instead of drawn, and every run in some bin.
#include "study/histogram_bins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

std::size_t At(const std::string& figure) { return static_cast<std::size_t>(*FigureIndex(figure)); }

HistogramCounts CountsOf(const std::vector<FigureRow>& rows) {
  HistogramCounts counts;
  counts.Add(rows);
  return counts;
}

// The runs that have `figure`, counted from the runs themselves.
std::int64_t RunsWith(const std::vector<FigureRow>& runs, int figure) {
  return std::count_if(runs.begin(), runs.end(), [&](const FigureRow& run) {
    return !std::isnan(run[static_cast<std::size_t>(figure)]);
  });
}

std::int64_t Sum(const std::vector<std::int64_t>& counts) {
  return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

// The row of the layout that plots `figure`, or none.
const HistogramRow* RowPlotting(const HistogramLayout& layout, int figure) {
  for (const HistogramRow& row : layout.rows) {
    if (std::find(row.figures.begin(), row.figures.end(), figure) != row.figures.end()) return &row;
  }
  return nullptr;
}

TEST(HistogramBins, RealRunsAllLandInBinsOnTheirFiguresGrid) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::E] = {10, 80, 5};
  mixes[Approach::N] = {0, 0, 0};  // no catch-up mean in any run
  const std::vector<FigureRow> runs = PlayBatchRows({mixes, 31, 400, 2});
  const HistogramCounts counts = CountsOf(runs);
  const HistogramLayout layout = LayOutHistograms(counts);

  // The rows take the plotted figures four at a time, in order, and leave none out.
  std::vector<int> laidOut;
  for (const HistogramRow& row : layout.rows) {
    ASSERT_EQ(row.figures.size(), static_cast<std::size_t>(kHistogramColumns));
    laidOut.insert(laidOut.end(), row.figures.begin(), row.figures.end());
  }
  laidOut.insert(laidOut.end(), layout.constant.begin(), layout.constant.end());
  std::sort(laidOut.begin(), laidOut.end());
  std::vector<int> plotted = PlottedFigures();
  std::sort(plotted.begin(), plotted.end());
  EXPECT_EQ(laidOut, plotted);
  ASSERT_NE(RowPlotting(layout, *FigureIndex("W_capacity")), nullptr);
  ASSERT_NE(RowPlotting(layout, *FigureIndex("N_catch_up_mean")), nullptr);

  for (const HistogramRow& row : layout.rows) {
    const HistogramBins& bins = row.bins;
    EXPECT_GE(bins.count, 7u);
    for (int figure : row.figures) {
      const Figure& f = Figures()[static_cast<std::size_t>(figure)];
      EXPECT_EQ(Sum(CountsInBins(bins, counts.Of(figure))), RunsWith(runs, figure)) << f.name;
      for (const auto& [value, count] : counts.Of(figure)) {
        EXPECT_GE(value, bins.start) << f.name;
        EXPECT_LT(value, bins.End()) << f.name;
        // A count's values lie on the grid of its steps laid from a bin's middle.
        if (f.whole) {
          EXPECT_EQ(std::fmod(value - (bins.start + bins.width / 2), f.step), 0) << f.name << " " << value;
        }
      }
      if (f.whole) {
        EXPECT_EQ(std::fmod(bins.width, f.step), 0) << f.name;
      }
    }
  }
}

// Runs in which the four figures named `group` followed by W, S, E and N cycle through the
// values given for each.
std::vector<FigureRow> RunsOf(const std::string& group, const std::vector<double> (&values)[kApproachCount]) {
  FigureRow base;
  for (std::size_t i = 0; i < kFigureCount; ++i) base[i] = Figures()[i].whole ? Figures()[i].least : kNone;
  std::size_t runs = 0;
  for (const auto& v : values) runs = std::max(runs, v.size());
  std::vector<FigureRow> rows(runs, base);
  for (std::size_t r = 0; r < runs; ++r) {
    for (Approach a : kApproaches) {
      const std::vector<double>& v = values[IndexOf(a)];
      if (!v.empty()) rows[r][At(std::string(1, ApproachLetter(a)) + "_" + group)] = v[r % v.size()];
    }
  }
  return rows;
}

std::vector<double> Steps(double from, double to, double step) {
  std::vector<double> values;
  for (double v = from; v <= to; v += step) values.push_back(v);
  return values;
}

TEST(HistogramBins, ARowSharesOneRangeAndWidthOnItsFiguresGrid) {
  const struct {
    const char* shows;
    std::string group;
    std::vector<double> values[kApproachCount];  // of W, S, E and N
    HistogramBins bins;                          // a count of 0: any with the greatest value in the last bin
  } cases[] = {
      {"a capacity bin per 36 vehicles per hour, each value in a bin's middle",
       "capacity",
       {Steps(1800, 2124, 36), {1800}, {1800}, {1800}},
       {1782, 36, 10}},
      {"the range of every panel of the row",
       "capacity",
       {{1800, 1836}, {2520, 2556, 2592}, {1800}, {2592}},
       {1782, 36, 23}},
      {"panels on one grid though each alone is on a coarser one",
       "capacity",
       {{1800, 1872}, {1836, 1908}, {1800}, {1800}},
       {1746, 36, 7}},
      {"few values padded to seven bins, with room either side",
       "capacity",
       {{1800, 1836}, {1800}, {1800}, {1800}},
       {1710, 36, 7}},
      {"a range of more than 40 steps in wider bins on the same grid",
       "capacity",
       {Steps(0, 3564, 36), {0}, {0}, {0}},
       {-54, 108, 34}},
      {"a figure counted in ones", "no_gap", {Steps(0, 20, 1), {3}, {0, 1}, {}}, {-0.5, 1, 21}},
      {"means in bins of a fortieth of their range, from the least to a last bin that holds the greatest",
       "catch_up_mean",
       {{-20, 20}, {0.5}, {}, {}},
       {-20, 1, 0}},
  };
  for (const auto& c : cases) {
    const std::vector<FigureRow> runs = RunsOf(c.group, c.values);
    const HistogramCounts counts = CountsOf(runs);
    const HistogramLayout layout = LayOutHistograms(counts);
    const HistogramRow* row = RowPlotting(layout, *FigureIndex("W_" + c.group));
    ASSERT_NE(row, nullptr) << c.shows;
    double greatest = -INFINITY;
    EXPECT_EQ(row->bins.start, c.bins.start) << c.shows;
    EXPECT_EQ(row->bins.width, c.bins.width) << c.shows;
    for (int figure : row->figures) {
      EXPECT_EQ(Sum(CountsInBins(row->bins, counts.Of(figure))), RunsWith(runs, figure)) << c.shows;
      if (counts.Of(figure).empty()) continue;
      greatest = std::max(greatest, counts.Of(figure).rbegin()->first);
    }
    if (c.bins.count != 0) {
      EXPECT_EQ(row->bins.count, c.bins.count) << c.shows;
    } else {
      EXPECT_EQ(std::floor((greatest - row->bins.start) / row->bins.width), row->bins.count - 1.0) << c.shows;
    }
  }
}

TEST(HistogramBins, FiguresWithoutSpreadAreNamedNotBinned) {
  // Each capacity keeps a value of its own, no run has a catch-up mean, and the other counts
  // keep to their least but for access_up.
  std::vector<FigureRow> runs = RunsOf("capacity", {{1800}, {2520}, {0}, {3564}});
  runs.push_back(runs.front());
  runs.back()[At("access_up")] += 5;
  const HistogramCounts counts = CountsOf(runs);
  const HistogramLayout layout = LayOutHistograms(counts);

  // Only the access spaces vary: theirs is the one row, the other figures are named.
  ASSERT_EQ(layout.rows.size(), 1u);
  const std::vector<int>& access = layout.rows[0].figures;
  EXPECT_EQ(access, (std::vector<int>{*FigureIndex("access_right"), *FigureIndex("access_up"),
                                      *FigureIndex("access_left"), *FigureIndex("access_down")}));
  for (int figure : access) EXPECT_EQ(Sum(CountsInBins(layout.rows[0].bins, counts.Of(figure))), 2);
  std::vector<int> constant = PlottedFigures();
  constant.erase(constant.begin() + 4, constant.begin() + 8);
  EXPECT_EQ(layout.constant, constant);
}

TEST(HistogramBins, CountsAValuePastTheLastBinInItAndAnEdgeInTheBinItStarts) {
  const HistogramBins bins{0, 1, 3};
  const std::map<double, std::int64_t> values{{0, 1}, {0.999, 2}, {1, 3}, {2.5, 4}, {3, 5}, {1000, 6}};
  EXPECT_EQ(CountsInBins(bins, values), (std::vector<std::int64_t>{3, 3, 15}));
}

}  // namespace
