#pragma once

#include <string>
#include <vector>

#include "study/sweep.h"
#include "study/sweep_panels.h"

// The plot of a sweep as PNG bytes, four panels against the swept approach's Straight share:
// its mean capacity; the mean access spaces of the lane its straight vehicles leave on and of
// the lane its right-turners join; how many of its straight vehicles find no gap and how many
// fall back; and their mean catch-up. Each line has a band of one standard deviation, axes,
// ticks, labels and a legend.
std::string PlotSweep(Approach approach, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points);

// The same bands for any study that varies one share: `panels` against `shares` (of 0 to 100),
// under `title`, with `xLabel` and any `notes` under the panels.
std::string PlotBands(const std::string& title, const std::string& xLabel,
                      const std::vector<SweepPanel>& panels, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points, const std::vector<std::string>& notes = {});
