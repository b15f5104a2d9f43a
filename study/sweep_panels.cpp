/*
 * Decides what a sweep's plots show and leaves the drawing to the caller: the panels with their
 * lines and colours, the texts, and each panel's value range. A panel holds figure indices, not
 * values, so SweepPanelRange takes the sweep's points as well and looks each figure up through
 * SweepPoint::Of.
 */
#include "study/sweep_panels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char *kBlueish = "#006eb4", *kGreenish = "#00963c", *kOrange = "#d26e00",
                     *kPurple = "#823ca0";

}  // namespace

std::vector<SweepPanel> SweepPanels(Approach approach) {
  const char letter = ApproachLetter(approach);
  const SweptFigures f = SweptFiguresOf(approach);
  const auto going = [](OutgoingDirection d) { return fmt::format("going {}", DirectionName(d)); };
  // Filled by position in the order of SweepPanel's members: title, unit, series, fixed range,
  // step, floor, ceiling. A member added or moved there shifts the meaning of these values.
  return {
      {fmt::format("Capacity of {} ({})", letter, ApproachCaption(approach)),
       "vehicles per hour",
       {{fmt::format("capacity of {}", letter), kBlueish, f.capacity}},
       std::pair{0.0, 3600.0},
       1,
       std::nullopt,
       std::nullopt},
      {fmt::format("Access spaces of the lanes {} leaves on and merges into", letter),
       "spaces",
       {{going(StraightLaneOf(approach)), kGreenish, f.straightLaneAccess},
        {going(JoinedLaneOf(approach)), kOrange, f.joinedLaneAccess}},
       std::nullopt,
       20,
       0.0,
       100.0},
      {fmt::format("How {}'s straight vehicles in the run window merge", letter),
       "vehicles",
       {{"no gap found", kPurple, f.noGap}, {"falling back", kOrange, f.fallBack}},
       std::nullopt,
       5,
       0.0,
       std::nullopt},
      {fmt::format("Mean catch-up of {}'s straight vehicles that found a gap", letter),
       "pixels",
       {{"mean catch-up", kBlueish, f.catchUpMean}},
       std::nullopt,
       20,
       std::nullopt,
       std::nullopt},
  };
}

std::string SweepPlotTitle(Approach approach, std::int64_t runsPerShare) {
  return fmt::format("What {}'s Straight share does: the mean of {} runs at each share, on the same seeds",
                     ApproachLetter(approach), runsPerShare);
}

std::string SweepShareLabel(Approach approach) {
  return fmt::format("Straight share of {} (%); Right, Exit and Space follow as in the editor",
                     ApproachLetter(approach));
}

std::pair<double, double> SweepPanelRange(const SweepPanel& panel, const std::vector<SweepPoint>& points) {
  if (panel.fixed) return *panel.fixed;
  const double step = panel.step;
  double low = panel.floor.value_or(INFINITY), high = panel.ceiling.value_or(-INFINITY);
  for (const SweepPoint& point : points) {
    for (const SweepSeries& s : panel.series) {
      const Summary summary = point.Of(s.figure);
      if (!summary.mean) continue;
      const double sd = summary.standardDeviation.value_or(0.0);
      // The floor is only where low starts: mean 1 with deviation 3 takes it to -2, which a step
      // of 5 rounds to -5. A ceiling holds against the bands.
      low = std::min(low, *summary.mean - sd);
      if (!panel.ceiling) high = std::max(high, *summary.mean + sd);
    }
  }
  // Without a ceiling and without any mean, high is still minus infinity, and rounding it would
  // give no axis.
  if (!(low <= high)) return {0, step};
  if (panel.ceiling) high = *panel.ceiling;
  low = std::floor(low / step) * step;
  // A flat band still gets one step of height: a count of 0 in every run gives 0 to 5 at step 5.
  high = std::max(low + step, std::ceil(high / step) * step);
  return {low, high};
}

std::string SweepPointTitle(const SweepSeries& series, int share, double mean, double sd) {
  return fmt::format("{} at {}%: {:.2f} ± {:.2f}", series.label, share, mean, sd);
}
