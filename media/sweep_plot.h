#pragma once

#include <string>
#include <vector>

#include "study/sweep.h"

// The plot of a sweep as PNG bytes, four panels against the swept approach's Straight share:
// its mean capacity; the mean access spaces of the lane its straight vehicles leave on and of
// the lane its right-turners join; how many of its straight vehicles find no gap and how many
// fall back; and their mean catch-up. Each line has a band of one standard deviation, axes,
// ticks, labels and a legend.
std::string PlotSweep(Approach approach, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points);
