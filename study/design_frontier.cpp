/*
 * Judges each point of a grid by its figure's confidence interval against the limit, and finds how
 * far each row stays within it. FindFrontier looks a point up by its levels, summarizes the totals
 * at the same index and hands the summary to VerdictOf. A design of one factor runs through the
 * same loops as a single row.
 */
#include "study/design_frontier.h"

#include <algorithm>
#include <cassert>

LimitVerdict VerdictOf(const DesignLimit& limit, const Summary& summary) {
  if (!summary.confidenceLow || !summary.confidenceHigh) return LimitVerdict::Undecided;
  const double low = *summary.confidenceLow, high = *summary.confidenceHigh;
  if (limit.atMost) {
    // An interval that only touches the limit counts as within. For a limit of at most 5, 3 to 5
    // is within, 5 to 7 undecided and 5.1 to 7 beyond.
    if (high <= limit.value) return LimitVerdict::Within;
    if (low > limit.value) return LimitVerdict::Beyond;
  } else {
    if (low >= limit.value) return LimitVerdict::Within;
    if (high < limit.value) return LimitVerdict::Beyond;
  }
  return LimitVerdict::Undecided;
}

const char* VerdictName(LimitVerdict verdict) {
  switch (verdict) {
    case LimitVerdict::Within: return "within";
    case LimitVerdict::Beyond: return "beyond";
    case LimitVerdict::Undecided: return "undecided";
  }
  return "";
}

DesignFrontier FindFrontier(const DesignPlan& plan, const DesignResult& result) {
  assert(plan.limit && !plan.latinPoints && plan.factors.size() <= 2 && "checked where the design is read");
  DesignFrontier frontier{*plan.limit, std::nullopt, 0, {}};
  if (plan.factors.size() == 2) {
    frontier.alongFactor = 0;
    frontier.acrossFactor = 1;
  }
  const auto verdictAt = [&](const std::vector<int>& levels) -> std::optional<LimitVerdict> {
    const auto& points = result.layout.points;
    const auto found =
        std::find_if(points.begin(), points.end(), [&](const DesignPoint& p) { return p.levels == levels; });
    if (found == points.end()) return std::nullopt;  // skipped
    const auto& totals = result.totals[static_cast<std::size_t>(found - points.begin())];
    return VerdictOf(frontier.limit,
                     Summarize(totals.figures[static_cast<std::size_t>(frontier.limit.figure)]));
  };
  // The lone 0 only makes the loop run once; it is not stored in the row.
  const std::vector<int> alongLevels = frontier.alongFactor ? plan.factors[0].levels : std::vector<int>{0};
  for (int along : alongLevels) {
    FrontierRow& row = frontier.rows.emplace_back();
    if (frontier.alongFactor) row.along = along;
    bool unbroken = true;
    for (int across : plan.factors[static_cast<std::size_t>(frontier.acrossFactor)].levels) {
      // The lookup compares whole vectors, so the levels must stand in the plan's factor order.
      const std::vector<int> levels =
          frontier.alongFactor ? std::vector<int>{along, across} : std::vector<int>{across};
      const std::optional<LimitVerdict> verdict = verdictAt(levels);
      if (!verdict) {
        row.skipped.push_back(across);
      } else if (*verdict == LimitVerdict::Undecided) {
        row.undecided.push_back(across);
      } else if (*verdict == LimitVerdict::Beyond) {
        row.beyond.push_back(across);
      }
      // A skipped point has no verdict, which compares unequal to Within and so ends the run too.
      // With levels 0, 10, 20, 30 judged within, within, undecided, within, furthest stays 10 and
      // 30 enters no list.
      unbroken = unbroken && verdict == LimitVerdict::Within;
      if (unbroken) row.furthest = across;
    }
  }
  return frontier;
}
