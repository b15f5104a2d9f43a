#pragma once

#include <optional>
#include <vector>

#include "study/design.h"
#include "study/statistics.h"

// Where a design's figure keeps within its limit. A point is within when the whole 95%
// interval of the figure's mean is, beyond when the whole interval is past the limit, and
// undecided when the interval holds the limit (or the point has no mean of the figure).
enum class LimitVerdict { Within, Beyond, Undecided };
LimitVerdict VerdictOf(const DesignLimit& limit, const Summary& summary);
const char* VerdictName(LimitVerdict verdict);  // "within", "beyond", "undecided"

// One level of the design's first factor (none for a design of one factor): walking the
// factor across (the second, or the only one) from its first level, the last level of the
// unbroken run of points within the limit, none where the first is not; and the levels
// across, all of them, whose points are undecided, beyond or skipped.
struct FrontierRow {
  std::optional<int> along;
  std::optional<int> furthest;
  std::vector<int> undecided, beyond, skipped;
};
struct DesignFrontier {
  DesignLimit limit;
  std::optional<int> alongFactor;  // the plan's index; none for one factor
  int acrossFactor = 0;
  std::vector<FrontierRow> rows;
};

// The frontier of a grid of one or two factors with a limit.
DesignFrontier FindFrontier(const DesignPlan& plan, const DesignResult& result);
