/*
 * Checks that figures from runs played in bulk match the same runs played alone, whatever the
 * number of threads, and that blocks of rows reach a consumer in seed order. Rows are compared
 * figure by figure through one helper, which puts the seed in the failure text. The last test pins
 * the order of the figures that index those rows.
 */
#include "study/batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/manual_clock.h"
#include "results/run_figures.h"
#include "sim/headless_run.h"
#include "sim/run_window.h"

namespace {

void ExpectSameRow(const FigureRow& a, const FigureRow& b, std::uint32_t seed) {
  for (int i = 0; i < kFigureCount; ++i) {
    // NaN stands for a figure the run does not have and is unequal even to itself, so EXPECT_EQ
    // alone would fail where both rows lack it.
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    EXPECT_EQ(a[i], b[i]) << Figures()[i].name << ", seed " << seed;
  }
}

TEST(Batch, EveryRunHasTheFiguresOfTheSameSeedPlayedAlone) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::E] = {10, 80, 5};
  mixes[Approach::N] = {0, 0, 0};
  // The last of the 295 seeds is 4,294,967,294, just inside 32 bits, so first + i does not wrap
  // round.
  const std::uint32_t first = 4'294'967'000u;
  const auto batch = PlayBatchRows({mixes, first, 295, 3});
  ASSERT_EQ(batch.size(), 295u);
  const ManualClock clock;
  for (std::uint32_t i = 0; i < 295; i += 7) {
    const auto alone = PlaySeededRun(mixes, first + i, clock);
    ExpectSameRow(batch[i], RowOf(FiguresOf(RunWindowOf(*alone))), first + i);
  }
}

TEST(Batch, ThreadsDoNotChangeTheRowsOrTheirOrder) {
  const auto one = PlayBatchRows({DefaultMixSet(), 12, 10'000, 1});
  const auto four = PlayBatchRows({DefaultMixSet(), 12, 10'000, 4});
  ASSERT_EQ(one.size(), four.size());
  for (std::size_t i = 0; i < one.size(); ++i)
    ExpectSameRow(one[i], four[i], static_cast<std::uint32_t>(12 + i));
}

TEST(Batch, BlocksComeInSeedOrderAndAConsumersErrorStopsTheBatch) {
  std::uint32_t expected = 100;
  PlayBatch({DefaultMixSet(), 100, 9000, 2}, [&](std::uint32_t first, std::span<const FigureRow> rows) {
    EXPECT_EQ(first, expected);
    expected += static_cast<std::uint32_t>(rows.size());
  });
  EXPECT_EQ(expected, 9100u);
  int blocks = 0;
  const auto failing = [&](std::uint32_t, std::span<const FigureRow>) {
    if (++blocks == 2) throw std::runtime_error("disk full");
  };
  // The consumer's exception has to come out of PlayBatch itself, and a count still at 2 shows
  // that no block was delivered after it.
  EXPECT_THROW(PlayBatch({DefaultMixSet(), 0, 1'000'000, 2}, failing), std::runtime_error);
  EXPECT_EQ(blocks, 2);
}

TEST(Batch, FiguresNameEveryFigureOnce) {
  const auto& figures = Figures();
  ASSERT_EQ(figures.size(), 4u * 5 + 4 + 4 * 3);
  EXPECT_EQ(figures.front().name, "W_straight");
  // With five figures an approach and W before S, S_capacity is at 5 + 4 = 9.
  EXPECT_EQ(figures[9].name, "S_capacity");
  EXPECT_EQ(figures[23].name, "access_down");
  EXPECT_EQ(figures[24].name, "W_no_gap");
  EXPECT_EQ(figures.back().name, "N_catch_up_mean");
  EXPECT_FALSE(figures.back().whole);
  for (const Figure& f : figures) EXPECT_EQ(Figures()[*FigureIndex(f.name)].name, f.name);
  EXPECT_FALSE(FigureIndex("W_nothing"));
}

}  // namespace
