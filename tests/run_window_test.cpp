/*
 * Checks that the lean way to a run's outcome agrees with the long one. Skip(n) has to leave a
 * RandomSource at the seed n draws would reach, and SetUpRunWindow has to give the counts and
 * catch-ups that PrepareRun and then RunWindowOf give on a new RunState. Fixed seeds make every
 * round repeatable. A last table pins how MergeFiguresOf turns catch-ups into two counts and a
 * mean.
 */
#include "sim/run_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/manual_clock.h"
#include "results/run_figures.h"
#include "sim/random_source.h"
#include "sim/run_setup.h"

namespace {

TEST(RandomSource, SkippingDrawsIsDrawingThem) {
  for (std::uint64_t draws : {0ull, 1ull, 2ull, 999ull, 1000ull, 4000ull, 123457ull}) {
    for (std::uint32_t seed : {0u, 1u, 48213377u, 4294967295u}) {
      RandomSource drawn(seed), skipped(seed);
      for (std::uint64_t i = 0; i < draws; ++i) drawn.RandomPercent();
      skipped.Skip(draws);
      EXPECT_EQ(skipped.Seed(), drawn.Seed()) << draws << " from " << seed;
    }
  }
}

RunWindow PreparedWindow(const MixSet& mixes, std::uint32_t seed) {
  const auto state = std::make_unique<RunState>();  // a fresh program's state
  PrepareRun(*state, mixes, nullptr, ManualClock(), seed);
  return RunWindowOf(*state);
}

void ExpectSameWindow(const RunWindow& lean, const RunWindow& full, const std::string& what) {
  for (Approach a : kApproaches) {
    // ASSERT, because this count bounds the loop below: catch-ups are compared only once both
    // sides hold equally many. A failure leaves just this helper, and the calling test goes on
    // with its next mix.
    ASSERT_EQ(lean.StraightCount[a], full.StraightCount[a]) << what;
    EXPECT_EQ(lean.RightCount[a], full.RightCount[a]) << what;
    EXPECT_EQ(lean.ExitCount[a], full.ExitCount[a]) << what;
    for (int i = 0; i < full.StraightCount[a]; ++i)
      EXPECT_EQ(lean.CatchUp[a][i], full.CatchUp[a][i])
          << what << " " << ApproachLetter(a) << " vehicle " << i + 1;
  }
}

// The lean set-up against the whole one, on mixes that take the catch-up search everywhere:
// past a merging stream's filled rail list (Right near or at 100), into the entries a fresh
// program leaves at 0 and 0.0, through streams of one movement only.
TEST(RunWindow, TheLeanSetUpIsTheWholeSetUpOfAFreshProgram) {
  const MovementMix d = kDefaultMix;
  const MixSet mixes[] = {
      DefaultMixSet(),
      MixSet{{MovementMix{100, 0, 0}, MovementMix{0, 100, 0}, MovementMix{0, 0, 100}, MovementMix{0, 0, 0}}},
      MixSet{
          {MovementMix{0, 100, 0}, MovementMix{100, 0, 0}, MovementMix{0, 100, 0}, MovementMix{100, 0, 0}}},
      MixSet{{MovementMix{90, 10, 0}, MovementMix{5, 95, 0}, MovementMix{60, 40, 0}, MovementMix{1, 99, 0}}},
      MixSet{{MovementMix{40, 58, 2}, MovementMix{20, 80, 0}, d, MovementMix{10, 85, 5}}},
      MixSet{{MovementMix{3, 1, 1}, d, MovementMix{99, 1, 0}, MovementMix{50, 50, 0}}},
  };
  for (const MixSet& mix : mixes) {
    for (std::uint32_t seed : {0u, 1u, 7u, 1000u, 48213377u, 4294967295u}) {
      ExpectSameWindow(SetUpRunWindow(mix, seed), PreparedWindow(mix, seed),
                       "seed " + std::to_string(seed) + ", W " + std::to_string(mix[Approach::W].Straight));
    }
  }
  RandomSource mixDraws(12345);  // and random mixes, shares adding up to at most 100
  for (int i = 0; i < 300; ++i) {
    MixSet mix;
    for (Approach a : kApproaches) {
      // A draw is at most 99, so each share takes less than what is left. Straight 40 leaves 60; a
      // draw of 50 then makes Right 50 * 60 / 100 = 30, and a draw of 99 makes Exit 99 * 30 / 100
      // = 29.
      const int straight = mixDraws.RandomPercent(),
                right = mixDraws.RandomPercent() * (100 - straight) / 100;
      mix[a] = {straight, right, mixDraws.RandomPercent() * (100 - straight - right) / 100};
    }
    const std::uint32_t seed = mixDraws.Seed();
    ExpectSameWindow(SetUpRunWindow(mix, seed), PreparedWindow(mix, seed), "random mix " + std::to_string(i));
  }
}

TEST(MergeFigures, CountsAndTheMeanOfThoseWithAGap) {
  // Catch-ups of 100 and more count as having no gap and stay out of the mean; negative ones are
  // counted but stay in it. So -20, 0, 80, 100 give one of each and (-20 + 0 + 80) / 3 = 20.
  const struct {
    std::vector<int> catchUps;
    MergeFigures expected;
  } cases[] = {
      {{}, {0, 0, std::nullopt}},        {{100, 120, 2000}, {3, 0, std::nullopt}},
      {{-20, 0, 80, 100}, {1, 1, 20.0}}, {{-40, -20, 20}, {0, 2, -40.0 / 3}},
      {{80, 80, 60}, {0, 0, 220.0 / 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(MergeFiguresOf(c.catchUps), c.expected);
}

}  // namespace
