#pragma once

#include <optional>
#include <string>
#include <vector>

#include "study/sweep.h"

// What a sweep's plot shows, for every front end that draws one: a panel per question about
// the swept approach (its capacity, the access spaces of its lanes, how its straight vehicles
// merge, their catch-up), each with lines of figures' means against the share in bands of one
// standard deviation.
struct SweepSeries {
  std::string label;
  std::string colour;  // "#rrggbb"
  int figure;
};

struct SweepPanel {
  std::string title, unit;
  std::vector<SweepSeries> series;
  // The value axis: a fixed range, or the bands' range widened to whole steps and to include
  // the floor and the ceiling where there are.
  std::optional<std::pair<double, double>> fixed;
  double step = 1;
  std::optional<double> floor, ceiling;
};

inline constexpr const char* kSweepBandNote = "line: mean; band: one standard deviation either side";

std::vector<SweepPanel> SweepPanels(Approach approach);
std::string SweepPlotTitle(Approach approach, std::int64_t runsPerShare);
std::string SweepShareLabel(Approach approach);
// What a series' point says when pointed at: "W_capacity at 40%: 3012.35 ± 20.10".
std::string SweepPointTitle(const SweepSeries& series, int share, double mean, double sd);

// The value range `panel` needs for the bands of `points`.
std::pair<double, double> SweepPanelRange(const SweepPanel& panel, const std::vector<SweepPoint>& points);
