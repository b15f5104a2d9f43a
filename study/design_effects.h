#pragma once

#include <optional>
#include <vector>

#include "study/design.h"

// How much each factor of a design moves each figure: standardized regression coefficients
// (SRC). The points' means of a figure are fitted by least squares as a linear function of the
// factors' levels; a factor's SRC is its coefficient times its levels' standard deviation over
// the figure's, so that SRCs of different factors and figures compare, and its effect over its
// range is the coefficient times the range of its levels, in the figure's unit. The 95%
// intervals come from the fit's residuals (Student's t with points - factors - 1 degrees of
// freedom), the standard deviations taken as known; R squared says how much of the points'
// spread the linear fit explains, and so how far the SRCs can be trusted.
inline constexpr const char* kEffectsMethod =
    "standardized regression coefficients (SRC) of the points' means on the factors' levels, "
    "with 95% intervals from the least-squares fit";

struct FactorEffect {
  int factor = 0;  // the plan's index
  std::optional<double> src, srcLow, srcHigh;
  std::optional<double> overRange, overRangeLow, overRangeHigh;
};

struct FigureEffects {
  int figure = 0;
  int points = 0;  // the points that have a mean of the figure
  std::optional<double> rSquared;
  std::vector<FactorEffect> ranked;  // strongest first: by |SRC|, then by the plan's order
};

// Every figure's effects, in the figures' order. A factor without spread over the points has no
// effect; a fit with too few points (no more than its factors) has no intervals.
std::vector<FigureEffects> DesignEffects(const DesignPlan& plan, const DesignResult& result);
