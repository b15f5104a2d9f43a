// A sweep of one approach's Straight share: the shares it visits, each played on the same
// seeds as a batch of its mixes would be, and the figures it reports of the approach.
#include "study/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(Sweep, VisitsTheSharesFromTheFirstInStepsUpToTheLast) {
  const struct {
    const char* shows;
    ShareRange range;
    std::vector<int> shares;
  } cases[] = {
      {"both ends when the steps reach the last", {0, 100, 25}, {0, 25, 50, 75, 100}},
      {"no share past the last", {0, 100, 30}, {0, 30, 60, 90}},
      {"a single share", {40, 40, 5}, {40}},
      {"a step past the last from the first", {95, 100, 10}, {95}},
      {"both ends only", {0, 100, 100}, {0, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.range.Shares(), c.shares) << c.shows;
  EXPECT_EQ(ShareRange{}.Shares().size(), 21u);
  EXPECT_EQ(ShareRange{}.Shares().back(), 100);
}

TEST(Sweep, EverySharePlaysTheSameSeedsAsABatchOfItsMixes) {
  MixSet others = DefaultMixSet();
  others[Approach::W] = {10, 80, 5};
  others[Approach::S] = {0, 0, 0};  // the swept approach's own: replaced at every share
  others[Approach::N] = {70, 10, 10};
  const SweepPlan plan{Approach::S, {35, 45, 10}, others, 4242, 250, 2};
  std::vector<int> heard;
  const std::vector<SweepPoint> points = PlaySweep(plan, [&](int done) { heard.push_back(done); });

  // Right takes half of what Straight leaves and Exit a third, halves rounded to even:
  // 65 leaves 32.5 and 21.67, 55 leaves 27.5 and 18.33.
  const MovementMix mixes[] = {{35, 32, 22}, {45, 28, 18}};
  ASSERT_EQ(points.size(), 2u);
  for (std::size_t p = 0; p < points.size(); ++p) {
    EXPECT_EQ(points[p].mix, mixes[p]);
    MixSet batchMixes = others;
    batchMixes[Approach::S] = mixes[p];
    BatchTotals batch;
    batch.Add(PlayBatchRows({batchMixes, 4242, 250, 1}));
    ASSERT_EQ(points[p].totals.runs, 250);
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      const RunningSummary &got = points[p].totals.figures[i], &expected = batch.figures[i];
      const std::string figure = Figures()[i].name + " at share " + std::to_string(mixes[p].Straight);
      EXPECT_EQ(got.Count(), expected.Count()) << figure;
      EXPECT_EQ(got.Mean(), expected.Mean()) << figure;
      EXPECT_EQ(got.StandardDeviation(), expected.StandardDeviation()) << figure;
      EXPECT_EQ(got.Min(), expected.Min()) << figure;
      EXPECT_EQ(got.Max(), expected.Max()) << figure;
    }
    const int capacity = *FigureIndex("S_capacity");
    EXPECT_EQ(points[p].Of(capacity).mean, Summarize(batch.figures[static_cast<std::size_t>(capacity)]).mean);
  }
  // The runs of every share are counted on from those of the shares before.
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
  EXPECT_EQ(heard.back(), 500);
}

TEST(Sweep, ReportsTheSweptApproachsOwnFigures) {
  // W's straight vehicles leave going right, S's up, E's left, N's down; the right-turners of
  // each approach join the lane of the one before it (those of S the lane of W).
  const struct {
    Approach approach;
    const char *capacity, *straightLane, *joinedLane, *noGap, *fallBack, *catchUpMean;
  } cases[] = {
      {Approach::W, "W_capacity", "access_right", "access_down", "W_no_gap", "W_fall_back",
       "W_catch_up_mean"},
      {Approach::S, "S_capacity", "access_up", "access_right", "S_no_gap", "S_fall_back", "S_catch_up_mean"},
      {Approach::E, "E_capacity", "access_left", "access_up", "E_no_gap", "E_fall_back", "E_catch_up_mean"},
      {Approach::N, "N_capacity", "access_down", "access_left", "N_no_gap", "N_fall_back", "N_catch_up_mean"},
  };
  MixSet mixes = DefaultMixSet();
  mixes[Approach::S] = {10, 80, 5};
  const std::vector<FigureRow> rows = PlayBatchRows({mixes, 99, 200, 2});
  const auto value = [](const FigureRow& row, const std::string& name) {
    return row[static_cast<std::size_t>(*FigureIndex(name))];
  };
  for (const auto& c : cases) {
    const SweptFigures f = SweptFiguresOf(c.approach);
    const std::string letter(1, ApproachLetter(c.approach));
    EXPECT_EQ(f.capacity, *FigureIndex(c.capacity)) << letter;
    EXPECT_EQ(f.straightLaneAccess, *FigureIndex(c.straightLane)) << letter;
    EXPECT_EQ(f.joinedLaneAccess, *FigureIndex(c.joinedLane)) << letter;
    EXPECT_EQ(f.noGap, *FigureIndex(c.noGap)) << letter;
    EXPECT_EQ(f.fallBack, *FigureIndex(c.fallBack)) << letter;
    EXPECT_EQ(f.catchUpMean, *FigureIndex(c.catchUpMean)) << letter;
    // In every run the approach's own vehicles fill the two lanes: its straight vehicles the
    // one, its right-turners the other.
    const std::string before(1, ApproachLetter(kApproaches[(IndexOf(c.approach) + 3) % kApproachCount]));
    const std::string after(1, ApproachLetter(MergingApproach(c.approach)));
    for (const FigureRow& row : rows) {
      EXPECT_EQ(row[static_cast<std::size_t>(f.straightLaneAccess)],
                100 - value(row, letter + "_straight") - value(row, after + "_right"))
          << letter;
      EXPECT_EQ(row[static_cast<std::size_t>(f.joinedLaneAccess)],
                100 - value(row, letter + "_right") - value(row, before + "_straight"))
          << letter;
    }
  }
}

}  // namespace
