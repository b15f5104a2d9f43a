/*
 * Pins the path from a seed to the slot lists of a stream: RandomSource yields percentages,
 * ClassifyDraw turns each into a movement by the mix, and GenerateStream files the slot number
 * under that movement and, unless it turns right, in the rail list too. GenerateStreams passes one
 * source through all four approaches, so their order decides which draws each one gets. Lists
 * count from 1, and entries past a list's count keep what they held.
 */
#include "sim/stream_generation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr Approach W = Approach::W;

std::vector<int> Entries(const SlotList& list, int count) {
  std::vector<int> entries;
  for (int k = 1; k <= count; ++k) entries.push_back(list[k]);
  return entries;
}

TEST(RandomSource, FirstDrawsFromSeedZero) {
  // By the recurrence in the next test, seed 0 becomes 1 and then 134775814. As parts of 2^32
  // these are 0 and 3 whole hundredths, the first two draws expected here.
  RandomSource random(0);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.RandomPercent());
  EXPECT_EQ(draws, (std::vector<int>{0, 3, 86, 20, 27, 67, 31, 16}));
}

TEST(RandomSource, SeedWrapsModulo2To32AndDrawsStayPercentages) {
  RandomSource random(0xFFFF'FFFFu);
  const int first = random.RandomPercent();
  // The unsigned product wraps to 4160191484. Read as a signed number that would be negative,
  // hence the check that the first draw is not below 0.
  EXPECT_EQ(random.Seed(), 0xFFFF'FFFFu * 134'775'813u + 1u);
  EXPECT_GE(first, 0);
  for (int i = 0; i < 100'000; ++i) {
    const int r = random.RandomPercent();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 99);
  }
}

struct DrawCase {
  const char* what;
  MovementMix mix;
  int draw;
  Movement expected;
};

// Each band starts where the one before ends: {40, 30, 20} gives Straight 0 to 39, Right 40 to 69,
// Exit 70 to 89 and Space the rest. With {80, 30, 20} Right would run to 109, so Exit is never
// reached.
constexpr DrawCase kDrawCases[] = {
    {"below straight share", {40, 30, 20}, 39, Movement::Straight},
    {"first right draw", {40, 30, 20}, 40, Movement::Right},
    {"last right draw", {40, 30, 20}, 69, Movement::Right},
    {"first exit draw", {40, 30, 20}, 70, Movement::Exit},
    {"first space draw", {40, 30, 20}, 90, Movement::Space},
    {"no straight band", {0, 50, 0}, 0, Movement::Right},
    {"shares of 100 leave no space", {50, 30, 20}, 99, Movement::Exit},
    {"shares above 100 end the bands at 99", {80, 30, 20}, 99, Movement::Right},
    {"all shares zero", {0, 0, 0}, 0, Movement::Space},
};

TEST(ClassifyDraw, BandsInOrderStraightRightExitSpace) {
  for (const DrawCase& c : kDrawCases) EXPECT_EQ(ClassifyDraw(c.draw, c.mix), c.expected) << c.what;
}

class StreamTest : public testing::Test {
 protected:
  // Value-initialised anew for each test, so no list or count carries over from another.
  std::unique_ptr<RunState> state_ = std::make_unique<RunState>();
};

TEST_F(StreamTest, SeedZeroWithDefaultMixStartsTheWesternStream) {
  // One draw decides one slot. Of the draws 0, 3, 86, 20, 27, 67, 31, 16 the third makes slot 3 an
  // exit and the sixth makes slot 6 a right-turner; the other six go straight. The rail list lacks
  // only slot 6.
  RandomSource random(0);
  GenerateStream(*state_, W, kDefaultMix, random);
  EXPECT_EQ(Entries(state_->StraightList[W], 6), (std::vector<int>{1, 2, 4, 5, 7, 8}));
  EXPECT_EQ(state_->RightList[W][1], 6);
  EXPECT_EQ(state_->ExitList[W][1], 3);
  EXPECT_EQ(Entries(state_->RailList[W], 7), (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));
}

TEST_F(StreamTest, ListsAreAscendingCountsAddUpAndRailSkipsOnlyRightTurners) {
  RandomSource random(12345);
  GenerateStream(*state_, W, kDefaultMix, random);
  const RunState& s = *state_;
  EXPECT_EQ(s.StraightCount[W] + s.RightCount[W] + s.ExitCount[W] + s.SpaceCount[W], kSlotsPerStream);

  // The movement that claimed each slot, -1 while unclaimed. Ascending lists rule out repeats
  // within a movement and this table rules them out across movements; as the counts add up to the
  // slots, each slot then has one owner.
  std::vector<int> owner(kSlotsPerStream + 1, -1);
  for (Movement m : {Movement::Straight, Movement::Right, Movement::Exit, Movement::Space}) {
    const int count = m == Movement::Straight ? s.StraightCount[W]
                      : m == Movement::Right  ? s.RightCount[W]
                      : m == Movement::Exit   ? s.ExitCount[W]
                                              : s.SpaceCount[W];
    for (int k = 1; k <= count; ++k) {
      const int slot = MovementList(s, W, m)[k];
      if (k > 1) {
        EXPECT_LT(MovementList(s, W, m)[k - 1], slot);
      }
      EXPECT_EQ(owner[slot], -1) << "slot " << slot << " drawn twice";
      owner[slot] = static_cast<int>(m);
    }
  }
  // Walks the slots in order and expects the rail list to hold all but the right-turners, closed
  // up without holes; spaces are kept.
  int rail = 0;
  for (int slot = 1; slot <= kSlotsPerStream; ++slot) {
    if (owner[slot] != static_cast<int>(Movement::Right)) {
      EXPECT_EQ(s.RailList[W][++rail], slot);
    }
  }
  EXPECT_EQ(rail, kSlotsPerStream - s.RightCount[W]);
}

TEST_F(StreamTest, StraightShareOneHundredFillsStraightAndRailLists) {
  RandomSource random(7);
  GenerateStream(*state_, W, {100, 0, 0}, random);
  EXPECT_EQ(state_->StraightCount[W], 1000);
  EXPECT_EQ(state_->RightCount[W] + state_->ExitCount[W] + state_->SpaceCount[W], 0);
  for (int k = 1; k <= 1000; ++k) {
    ASSERT_EQ(state_->StraightList[W][k], k);
    ASSERT_EQ(state_->RailList[W][k], k);
  }
}

TEST_F(StreamTest, AllSharesZeroMakesEverySlotASpace) {
  RandomSource random(7);
  GenerateStream(*state_, W, {0, 0, 0}, random);
  EXPECT_EQ(state_->SpaceCount[W], 1000);
  for (int k = 1; k <= 1000; ++k) {
    ASSERT_EQ(state_->SpaceList[W][k], k);
    ASSERT_EQ(state_->RailList[W][k], k);
  }
}

TEST_F(StreamTest, RightShareOneHundredLeavesTheRailListAsItWas) {
  // Values above 1000 cannot be slot numbers, so a single write to the list would show.
  for (int k = 1; k <= 1000; ++k) state_->RailList[W][k] = 5000 + k;  // left by an earlier run
  RandomSource random(7);
  GenerateStream(*state_, W, {0, 100, 0}, random);
  EXPECT_EQ(state_->RightCount[W], 1000);
  for (int k = 1; k <= 1000; ++k) ASSERT_EQ(state_->RailList[W][k], 5000 + k);
}

TEST_F(StreamTest, GenerateStreamsDrawsOneThousandPerApproachInOrderWSEN) {
  const MixSet mixes{
      {MovementMix{40, 30, 20}, MovementMix{10, 10, 10}, MovementMix{70, 0, 30}, MovementMix{0, 50, 25}}};
  GenerateStreams(*state_, mixes, 99);

  auto expected = std::make_unique<RunState>();
  RandomSource random(99);
  for (Approach a : kApproaches) GenerateStream(*expected, a, mixes[a], random);
  for (Approach a : kApproaches) {
    EXPECT_EQ(state_->StraightCount[a], expected->StraightCount[a]);
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(state_->RailList[a][k], expected->RailList[a][k]);
  }
  // N's stream starts with draw 3001 of the source.
  RandomSource skipped(99);
  // W, S and E use 1000 draws each, which leaves the source where N begins.
  for (int i = 0; i < 3000; ++i) skipped.RandomPercent();
  auto northOnly = std::make_unique<RunState>();
  GenerateStream(*northOnly, Approach::N, mixes[Approach::N], skipped);
  EXPECT_EQ(northOnly->RightList[Approach::N][1], state_->RightList[Approach::N][1]);
  // Both sources have now made 4000 draws; a stream that used more or fewer than 1000 would set
  // the seeds apart.
  EXPECT_EQ(skipped.Seed(), random.Seed());
}

}  // namespace
