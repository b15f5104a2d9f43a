#pragma once

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/batch.h"

// How many runs give the mean of each named figure a confidence interval no wider than a
// target: the classic rule n = ceil((t s / E)^2), with Student's t at the degrees of freedom
// of the runs so far, applied again after every round of runs until every interval is narrow
// enough or the most runs allowed have been played.
struct ReplicationRequest {
  BatchPlan batch;                  // mixes, first seed and threads; `runs` is not used
  std::vector<int> figures;         // figure indices
  std::optional<double> halfWidth;  // in the figure's unit ...
  std::optional<double> relative;   // ... or in percent of its mean
  double confidence = 0.95;
  int pilot = 10;
  int mostRuns = kMostRuns;
};

struct PlannedFigure {
  int figure;
  Summary summary;  // at the request's confidence
  double target;    // the half-width aimed at
  bool Met() const { return summary.halfWidth && *summary.halfWidth <= target; }
};

struct ReplicationPlan {
  int runs = 0;
  bool met = false;  // false: the most runs allowed were played and some interval is still wider
  std::vector<PlannedFigure> figures;
};

// The runs after the pilot in which every named figure must come to two values, the fewest
// that give a spread: a figure that not every run has (a catch-up mean) is played for, with
// more runs each round, until it has them. One that has not after these many runs, or after
// the most runs allowed, stops the plan with FigureWithoutValues.
inline constexpr int kRunsToFindValues = 10'000;

class FigureWithoutValues : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rule one round at a time, for a caller that plays the runs itself (the page hands them to
// its workers): ask NextRuns() how many runs there should be in all, play the seeds after those
// played so far up to that many and Add() their rows in seed order, until NextRuns() says none;
// then Result() is the plan, or throws FigureWithoutValues.
class ReplicationPlanner {
 public:
  explicit ReplicationPlanner(ReplicationRequest request);

  std::optional<int> NextRuns();
  void Add(std::span<const FigureRow> rows);
  int Played() const { return played_; }
  // Why the plan stopped without a result: FigureWithoutValues's message, or none.
  const std::optional<std::string>& Failure() const { return withoutValues_; }
  ReplicationPlan Result() const;

 private:
  ReplicationRequest request_;
  BatchTotals totals_;
  int played_ = 0;
  std::optional<ReplicationPlan> decided_;
  std::optional<std::string> withoutValues_;
};

// Plays the pilot runs, then more with the seeds that follow, as the rule asks. `progress`, if
// given, hears how many runs have been played.
ReplicationPlan PlanReplications(const ReplicationRequest& request,
                                 const std::function<void(int runsPlayed)>& progress = {});

// The runs the rule asks for, from what `summary` (of `count` values out of `runs`) says:
// none beyond the runs so far when the interval is narrow enough already.
int RunsAskedFor(const Summary& summary, double target, double confidence, int runs);
