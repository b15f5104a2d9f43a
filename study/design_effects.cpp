/*
 * Fits each figure's point means as a linear function of the factor levels and ranks the factors
 * by the strength of their effect. EffectsOf gathers the means, centres them and the levels so
 * that no intercept has to be fitted, and solves the normal equations through Inverse. Layout
 * points and totals are read by the same index, so there must be one total per point. What cannot
 * be estimated stays an empty optional, and every factor keeps its entry in the ranking.
 */
#include "study/design_effects.h"

#include <algorithm>
#include <cmath>

#include "study/statistics.h"

namespace {

using Matrix = std::vector<std::vector<double>>;

// The inverse of a symmetric matrix by Gauss-Jordan elimination with partial pivoting; none
// for one too near singular, as factors whose levels move together make it.
std::optional<Matrix> Inverse(Matrix a) {
  const std::size_t n = a.size();
  Matrix inverse(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) inverse[i][i] = 1;
  double largest = 0;
  // The pivot limit is relative to the largest diagonal entry, so it does not depend on the scale
  // of the levels.
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::abs(a[i][i]));
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    }
    // The negated comparison also turns away a NaN pivot and a matrix of zeros, which a plain
    // less-than test would let through.
    if (!(std::abs(a[pivot][c]) > 1e-10 * largest)) return std::nullopt;
    std::swap(a[c], a[pivot]);
    std::swap(inverse[c], inverse[pivot]);
    // Copied first, because the loop overwrites a[c][c] with 1 on its way; the factor below is
    // copied for the same reason.
    const double scale = a[c][c];
    for (std::size_t k = 0; k < n; ++k) {
      a[c][k] /= scale;
      inverse[c][k] /= scale;
    }
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c || a[r][c] == 0) continue;
      const double factor = a[r][c];
      for (std::size_t k = 0; k < n; ++k) {
        a[r][k] -= factor * a[c][k];
        inverse[r][k] -= factor * inverse[c][k];
      }
    }
  }
  return inverse;
}

// Expects values whose mean is already taken off, and at least two of them, as it divides by their
// number less one: -1, 0, 1 gives 1.
double SampleSd(const std::vector<double>& centred) {
  double squares = 0;
  for (double v : centred) squares += v * v;
  return std::sqrt(squares / static_cast<double>(centred.size() - 1));
}

std::vector<double> Centred(std::vector<double> values) {
  double mean = 0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  for (double& v : values) v -= mean;
  return values;
}

FigureEffects EffectsOf(const DesignPlan& plan, const DesignResult& result, int figure) {
  FigureEffects effects;
  effects.figure = figure;
  std::vector<double> y;
  std::vector<std::vector<double>> x(plan.factors.size());
  for (std::size_t p = 0; p < result.layout.points.size(); ++p) {
    const RunningSummary& values = result.totals[p].figures[static_cast<std::size_t>(figure)];
    // Leaving the point out of both y and x keeps them aligned, so entry r of each belongs to the
    // same point.
    if (values.Count() == 0) continue;  // no run at this point has the figure
    y.push_back(values.Mean());
    for (std::size_t f = 0; f < x.size(); ++f) x[f].push_back(result.layout.points[p].levels[f]);
  }
  effects.points = static_cast<int>(y.size());
  // Until the sort at the end, ranked[f] is factor f, which the filling loop relies on.
  for (std::size_t f = 0; f < x.size(); ++f)
    effects.ranked.push_back(FactorEffect{static_cast<int>(f), {}, {}, {}, {}, {}, {}});
  // The factors that move over these points; the others have no effect to give.
  std::vector<std::size_t> moving;
  for (std::size_t f = 0; f < x.size(); ++f) {
    if (!x[f].empty() &&
        *std::max_element(x[f].begin(), x[f].end()) > *std::min_element(x[f].begin(), x[f].end()))
      moving.push_back(f);
  }
  const std::size_t n = y.size(), k = moving.size();
  // The residuals need at least one degree of freedom, so two moving factors take four points or
  // more.
  if (k == 0 || n < k + 2) return effects;
  const std::vector<double> yc = Centred(y);
  std::vector<std::vector<double>> xc;
  for (std::size_t f : moving) xc.push_back(Centred(x[f]));
  Matrix normal(k, std::vector<double>(k, 0.0));
  std::vector<double> crossed(k, 0.0);
  // The normal equations: sums of products of the centred levels with each other, and with the
  // centred means.
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j < k; ++j) {
      for (std::size_t r = 0; r < n; ++r) normal[i][j] += xc[i][r] * xc[j][r];
    }
    for (std::size_t r = 0; r < n; ++r) crossed[i] += xc[i][r] * yc[r];
  }
  const std::optional<Matrix> inverse = Inverse(normal);
  // Factors that move in step, such as one that is always 100 less the other, cannot be told
  // apart, so none gets an effect.
  if (!inverse) return effects;
  std::vector<double> b(k, 0.0);
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j < k; ++j) b[i] += (*inverse)[i][j] * crossed[j];
  }
  double residual = 0, total = 0;
  for (std::size_t r = 0; r < n; ++r) {
    double fitted = 0;
    for (std::size_t i = 0; i < k; ++i) fitted += b[i] * xc[i][r];
    residual += (yc[r] - fitted) * (yc[r] - fitted);
    total += yc[r] * yc[r];
  }
  // One degree goes to each slope and one to the mean removed by centring: 5 points and 2 factors
  // leave 2.
  const double degrees = static_cast<double>(n - k - 1);
  const double t = TwoSidedT(0.95, degrees);
  const double sdY = SampleSd(yc);
  // A figure with the same mean at every point has no spread to explain, so R squared stays empty.
  if (total > 0) effects.rSquared = 1 - residual / total;
  for (std::size_t i = 0; i < k; ++i) {
    FactorEffect& e = effects.ranked[moving[i]];
    // The residual variance times the inverse's diagonal entry is the variance of this slope.
    const double halfWidth = t * std::sqrt(residual / degrees * (*inverse)[i][i]);
    const auto [low, high] = std::minmax_element(x[moving[i]].begin(), x[moving[i]].end());
    // The range of the levels over the points fitted, which can be narrower than the plan's. A
    // slope of 0.2 over levels 10 to 60 gives an effect of 10.
    const double range = *high - *low;
    e.overRange = b[i] * range;
    e.overRangeLow = (b[i] - halfWidth) * range;
    e.overRangeHigh = (b[i] + halfWidth) * range;
    if (sdY > 0) {
      const double scale = SampleSd(xc[i]) / sdY;
      e.src = b[i] * scale;
      e.srcLow = (b[i] - halfWidth) * scale;
      e.srcHigh = (b[i] + halfWidth) * scale;
    }
  }
  // Factors without an effect get -1, below any absolute value, and so sort last. The range effect
  // decides only when the figure has no spread, and then no factor has an SRC.
  const auto strength = [](const FactorEffect& e) {
    return e.src ? std::abs(*e.src) : e.overRange ? std::abs(*e.overRange) : -1.0;
  };
  std::stable_sort(effects.ranked.begin(), effects.ranked.end(),
                   [&](const FactorEffect& a, const FactorEffect& b) { return strength(a) > strength(b); });
  return effects;
}

}  // namespace

std::vector<FigureEffects> DesignEffects(const DesignPlan& plan, const DesignResult& result) {
  std::vector<FigureEffects> all;
  for (int figure = 0; figure < kFigureCount; ++figure) all.push_back(EffectsOf(plan, result, figure));
  return all;
}
