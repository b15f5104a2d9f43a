#pragma once

#include <string>
#include <vector>

#include "tools/sweep.h"

// The plot of a sweep as PNG bytes: above, the swept approach's mean capacity against its
// Straight share; below, the mean access spaces of the lane its straight vehicles leave on
// and of the lane its right-turners join; each with a band of one standard deviation, axes,
// ticks, labels and a legend.
std::string PlotSweep(Approach approach, const std::vector<int>& shares,
                      const std::vector<SweepPoint>& points);
