#include "study/histogram_bins.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kMostBins = 40;
constexpr std::size_t kFewestBins = 7;

using Values = std::map<double, std::int64_t>;

HistogramBins BinsOver(const std::vector<const Values*>& row, bool whole) {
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
  HistogramBins bins{whole || high == low ? low - width / 2 : low, width, 0};
  bins.count = static_cast<std::size_t>(std::floor((high - bins.start) / width)) + 1;
  if (bins.count < kFewestBins) {  // a few values alone would fill the panel: room either side
    const std::size_t extra = kFewestBins - bins.count;
    bins.start -= width * static_cast<double>(extra / 2);
    bins.count = kFewestBins;
  }
  return bins;
}

// Fewer bars than this for a panel's values, where bins of its own would give it more, make
// the panel unreadable.
constexpr std::size_t kFewestReadableBars = kFewestBins;

// How many bins of `bins` the values span, from the least one's to the greatest one's.
std::size_t BinsSpanned(const HistogramBins& bins, const Values& values) {
  const auto at = [&bins](double value) { return std::floor((value - bins.start) / bins.width); };
  return static_cast<std::size_t>(at(values.rbegin()->first) - at(values.begin()->first)) + 1;
}

// The row's bins, shared by its panels where that keeps every panel readable: where each
// panel's values spread over them about as far as over bins of the panel's own.
HistogramRow RowOf(const std::vector<int>& figures, const std::vector<const Values*>& values) {
  const bool whole = Figures()[static_cast<std::size_t>(figures[0])].whole;
  std::vector<const Values*> withValues;
  std::copy_if(values.begin(), values.end(), std::back_inserter(withValues),
               [](const Values* v) { return !v->empty(); });
  HistogramRow row{figures, BinsOver(withValues, whole), true, {}};
  for (const Values* own : values) {
    if (own->empty()) {
      row.panelBins.push_back(row.bins);
      continue;
    }
    row.panelBins.push_back(BinsOver({own}, whole));
    const std::size_t ownBars = BinsSpanned(row.panelBins.back(), *own);
    if (BinsSpanned(row.bins, *own) < std::min(ownBars, kFewestReadableBars)) row.shared = false;
  }
  if (row.shared) std::fill(row.panelBins.begin(), row.panelBins.end(), row.bins);
  return row;
}

// One value in every run that has the figure, or no run with it at all.
bool IsConstant(const Values& values) { return values.size() <= 1; }

}  // namespace

HistogramLayout LayOutHistograms(const HistogramCounts& counts) {
  HistogramLayout layout;
  const std::vector<int>& figures = PlottedFigures();
  for (std::size_t first = 0; first < figures.size(); first += kHistogramColumns) {
    const std::vector<int> group(figures.begin() + static_cast<std::ptrdiff_t>(first),
                                 figures.begin() + static_cast<std::ptrdiff_t>(first + kHistogramColumns));
    std::vector<const Values*> values;
    for (int figure : group) values.push_back(&counts.Of(figure));
    if (std::all_of(values.begin(), values.end(), [](const Values* v) { return IsConstant(*v); })) {
      layout.constant.insert(layout.constant.end(), group.begin(), group.end());
      continue;
    }
    layout.rows.push_back(RowOf(group, values));
  }
  return layout;
}

std::vector<std::int64_t> CountsInBins(const HistogramBins& bins, const Values& values) {
  std::vector<std::int64_t> counts(bins.count, 0);
  for (const auto& [value, count] : values) {
    const auto bin = static_cast<std::size_t>(std::floor((value - bins.start) / bins.width));
    counts[std::min(bin, counts.size() - 1)] += count;
  }
  return counts;
}
