#include "tools/batch.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/manual_clock.h"
#include "sim/headless_run.h"
#include "sim/run_setup.h"

namespace {

void ExpectSameFigures(const ResultFigures& a, const ResultFigures& b, std::uint32_t seed) {
  for (const FigureColumn& column : FigureColumns())
    EXPECT_EQ(column.value(a), column.value(b)) << column.name << ", seed " << seed;
}

TEST(Batch, EveryRunHasTheFiguresOfTheSameSeedPlayedAlone) {
  MixSet mixes = DefaultMixSet();
  mixes[Approach::E] = {10, 80, 5};
  mixes[Approach::N] = {0, 0, 0};
  const std::uint32_t first = 4'294'967'000u;
  const auto batch = PlayBatch(mixes, first, 295, 3);
  const ManualClock clock;
  for (std::uint32_t i = 0; i < 295; i += 7) {
    const auto alone = PlaySeededRun(mixes, first + i, clock);
    ExpectSameFigures(batch[i], ComputeResultFigures(*alone), first + i);
  }
}

TEST(Batch, FiguresDoNotDependOnWhatTheStateHeldBefore) {
  auto used = std::make_unique<RunState>();
  const ManualClock clock;
  PrepareRun(*used,
             MixSet{{MovementMix{100, 0, 0}, MovementMix{0, 100, 0}, MovementMix{0, 0, 100}, MovementMix{}}},
             nullptr, clock, 1);
  PrepareRunFigures(*used, DefaultMixSet(), 99);
  const auto fresh = PlaySeededRun(DefaultMixSet(), 99, clock);
  ExpectSameFigures(ComputeResultFigures(*used), ComputeResultFigures(*fresh), 99);
}

TEST(Batch, ThreadsDoNotChangeTheResult) {
  const auto one = PlayBatch(DefaultMixSet(), 12, 1000, 1);
  const auto four = PlayBatch(DefaultMixSet(), 12, 1000, 4);
  for (std::size_t i = 0; i < one.size(); ++i)
    ExpectSameFigures(one[i], four[i], static_cast<std::uint32_t>(12 + i));
}

TEST(Batch, FigureColumnsNameEveryFigureOnce) {
  const auto& columns = FigureColumns();
  ASSERT_EQ(columns.size(), 4u * 5 + 4);
  EXPECT_EQ(columns.front().name, "W_straight");
  EXPECT_EQ(columns[9].name, "S_capacity");
  EXPECT_EQ(columns.back().name, "access_down");
}

}  // namespace
