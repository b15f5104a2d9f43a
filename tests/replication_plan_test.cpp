/*
 * Checks the planner that decides how many simulation runs give narrow enough confidence
 * intervals, and the comparison of scenarios played on the same seeds. The planner's count is held
 * against a plain calculation over rows played separately from the same first seed. The same plan
 * is then played whole and by hand, round by round, where each round's rows must be added before
 * the next is asked for. Further cases take the ends: a figure without spread, a target out of
 * reach and scenarios that are equal.
 */
#include "study/replication_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "study/comparison.h"
#include "study/input_error.h"
#include "study/plan_report.h"

namespace {

// The figure's column in a FigureRow, looked up by name so that the tests do not depend on the
// order of the figures.
const int kCapacityW = *FigureIndex("W_capacity");

// The rule worked out here on its own, from the batch's rows with plain two-pass statistics.
int RunsTheRuleAsksFor(const std::vector<FigureRow>& rows, int figure, double halfWidth, int pilot) {
  // Each pass works out the statistics of the first n rows afresh. With 10 runs, t = 2.262 and a
  // deviation of 30, the half-width is 21.5; for a target of 15 the next n is (67.86 / 15)
  // squared, 20.5, rounded up to 21. The rows must reach as far as n grows.
  for (int n = pilot;;) {
    double mean = 0, squares = 0;
    for (int i = 0; i < n; ++i)
      mean += rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(figure)] / n;
    // A second pass, because the deviations need the finished mean.
    for (int i = 0; i < n; ++i)
      squares += std::pow(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(figure)] - mean, 2);
    // The sample deviation and t both use n - 1, so the pilot must be at least 2.
    const double sd = std::sqrt(squares / (n - 1)), t = TwoSidedT(0.95, n - 1);
    if (t * sd / std::sqrt(n) <= halfWidth) return n;
    // At least one run more, so that rounding in the estimate cannot leave n where it is and the
    // loop going round for ever.
    n = std::max(n + 1, static_cast<int>(std::ceil(std::pow(t * sd / halfWidth, 2))));
  }
}

TEST(ReplicationPlan, AsksForTheRunsTheRuleGives) {
  // The number of runs is left at 0, as finding it is the planner's work.
  const BatchPlan batch{DefaultMixSet(), 77, 0, 2};
  // The same mixes and first seed as the plan, so row i is the planner's run i; 5000 rows leave
  // room for n to grow.
  const std::vector<FigureRow> rows = PlayBatchRows({DefaultMixSet(), 77, 5000, 2});
  for (double halfWidth : {40.0, 15.0, 6.0}) {
    ReplicationRequest request{batch, {kCapacityW}, halfWidth, std::nullopt, 0.95, 10, kMostRuns};
    const ReplicationPlan plan = PlanReplications(request);
    EXPECT_TRUE(plan.met);
    EXPECT_FALSE(PlanNotMetText(plan, request));
    EXPECT_EQ(plan.runs, RunsTheRuleAsksFor(rows, kCapacityW, halfWidth, 10)) << halfWidth;
    EXPECT_LE(*plan.figures.front().summary.halfWidth, halfWidth);
  }
}

// The page plays each round itself, in blocks of any size, and asks the planner for the next.
TEST(ReplicationPlan, PlannedRoundByRoundInBlocksItIsThePlanPlayedWhole) {
  const ReplicationRequest request{{DefaultMixSet(), 5, 0, 2},
                                   {kCapacityW, *FigureIndex("W_catch_up_mean")},
                                   std::nullopt,
                                   2.0,
                                   0.95,
                                   10,
                                   kMostRuns};
  // Played with two threads, while the rounds below use one: the plan must not depend on it.
  const ReplicationPlan whole = PlanReplications(request);
  ReplicationPlanner planner(request);
  int rounds = 0;
  // NextRuns gives the total wanted, not how many to add. After a pilot of 10, an answer of 25
  // means 15 more runs, from seed 5 + 10 = 15, so no seed is played twice or left out.
  while (const std::optional<int> runs = planner.NextRuns()) {
    ++rounds;
    const std::vector<FigureRow> rows = PlayBatchRows(
        {DefaultMixSet(), 5 + static_cast<std::uint32_t>(planner.Played()), *runs - planner.Played(), 1});
    // Blocks of 7 do not divide the pilot of 10, so a short last block of 3 is tried too.
    for (std::size_t at = 0; at < rows.size(); at += 7)
      planner.Add(std::span(rows).subspan(at, std::min<std::size_t>(7, rows.size() - at)));
  }
  // With one round only, the pilot alone would have been compared and no continuation tried.
  EXPECT_GT(rounds, 1);
  EXPECT_FALSE(planner.Failure());
  const ReplicationPlan stepped = planner.Result();
  EXPECT_EQ(stepped.runs, whole.runs);
  EXPECT_EQ(stepped.met, whole.met);
  ASSERT_EQ(stepped.figures.size(), whole.figures.size());
  for (std::size_t i = 0; i < whole.figures.size(); ++i) {
    // Compared exactly, not nearly: the way the rows are split into blocks must not change a
    // single bit.
    EXPECT_EQ(stepped.figures[i].summary.mean, whole.figures[i].summary.mean);
    EXPECT_EQ(stepped.figures[i].summary.halfWidth, whole.figures[i].summary.halfWidth);
  }
}

TEST(ReplicationPlan, AFigureWithoutSpreadNeedsNoMoreThanThePilot) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::W] = {100, 0, 0};  // every slot below 100 a vehicle: the capacity is always 3564
  // A half-width of 0.001 at 99% confidence would be far out of reach after 10 runs if the
  // capacity varied at all between them.
  const ReplicationRequest request{{mixes, 0, 0, 1}, {kCapacityW}, 0.001, std::nullopt, 0.99, 10, kMostRuns};
  const ReplicationPlan plan = PlanReplications(request);
  EXPECT_TRUE(plan.met);
  EXPECT_EQ(plan.runs, 10);
  EXPECT_EQ(*plan.figures.front().summary.standardDeviation, 0);
}

TEST(ReplicationPlan, StopsAtTheMostRunsAllowed) {
  const ReplicationRequest request{
      {DefaultMixSet(), 0, 0, 2}, {kCapacityW}, std::nullopt, 0.01, 0.95, 10, 500};
  const ReplicationPlan plan = PlanReplications(request);
  EXPECT_FALSE(plan.met);
  EXPECT_EQ(plan.runs, 500);
  // Each front end spells the option its own way.
  const auto spelled = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  // An absent text becomes an empty one here, so it fails the comparison instead of being read
  // through an empty optional.
  EXPECT_EQ(SpellMentions(PlanNotMetText(plan, request).value_or(""), spelled),
            "<max_runs> 500 reached before every interval was narrow enough");
  // The relative target is in percent: 0.01% of the mean is 0.0001 times it.
  EXPECT_NEAR(plan.figures.front().target, 0.0001 * *plan.figures.front().summary.mean, 1e-9);
}

TEST(Comparison, IdenticalScenariosDifferByExactlyNothing) {
  ComparisonTotals totals;
  const MixSet scenarios[] = {DefaultMixSet(), DefaultMixSet()};
  PlayScenarios({DefaultMixSet(), 5, 3000, 2}, scenarios,
                [&](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); });
  EXPECT_EQ(totals.runs, 3000);
  for (int i = 0; i < kFigureCount; ++i) {
    const FigureComparison c = CompareFigure(totals, i, 0.95);
    // Exactly 0, without a tolerance: both scenarios play the same seeds with the same mixes, so
    // every pair of values cancels.
    EXPECT_EQ(*c.difference, 0) << Figures()[i].name;
    EXPECT_EQ(*c.low, 0);
    // With no difference and no spread t would be 0 / 0, so t and p are absent rather than some
    // number.
    EXPECT_FALSE(c.t);
    EXPECT_FALSE(c.p);
    EXPECT_FALSE(c.significant);
  }
}

}  // namespace
