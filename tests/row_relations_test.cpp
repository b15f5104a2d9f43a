#include "study/row_relations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "study/batch.h"

namespace {

using testing::HasSubstr;

// Mixes at the edges: all straight, all right-turning (no gaps for the lane they join), all
// exits, nothing at all, and mixes in between.
const MovementMix kExtremes[] = {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {0, 0, 0}, {90, 10, 0}, {40, 30, 20}};

// Rows per mix set: a few thousand in the suite; VOK_RELATION_ROWS=1000000 checks a million.
int RowsPerMixSet() {
  const char* asked = std::getenv("VOK_RELATION_ROWS");
  return asked ? std::atoi(asked) : 3000;
}

TEST(RowRelations, NoRowOfARealRunBreaksOne) {
  // W and the stream that merges into its lane (S) at every pair of extremes; E and N alike.
  for (const MovementMix& own : kExtremes) {
    for (const MovementMix& merging : kExtremes) {
      MixSet mixes{{own, merging, merging, own}};
      const std::vector<FigureRow> rows = PlayBatchRows({mixes, 1, RowsPerMixSet(), 2});
      for (const FigureRow& row : rows) {
        const std::string broken = BrokenRelation(row);
        ASSERT_EQ(broken, "") << "W " << own.Straight << "/" << own.Right << "/" << own.Exit << ", S "
                              << merging.Straight << "/" << merging.Right << "/" << merging.Exit;
      }
    }
  }
}

TEST(RowRelations, ARowNoRunGivesIsRefusedNamingTheRelation) {
  const FigureRow real = FiguresOfRun(DefaultMixSet(), 0);
  const auto with = [&real](std::vector<std::pair<const char*, double>> changes) {
    FigureRow row = real;
    for (const auto& [name, value] : changes) row[static_cast<std::size_t>(*FigureIndex(name))] = value;
    return row;
  };
  const struct {
    const char* what;
    FigureRow row;
    const char* named;
  } cases[] = {
      {"spaces and capacity the counts do not give", with({{"W_spaces", 1}, {"W_capacity", 0}}), "W_spaces"},
      {"a capacity its spaces do not give", with({{"N_capacity", real[*FigureIndex("N_capacity")] + 36}}),
       "N_capacity is"},
      {"counts filling the uncounted slot too", with({{"W_straight", 50}, {"W_right", 30}, {"W_exit", 20}}),
       "add up to 100, more than the 99"},
      {"spaces the counts do not leave", with({{"S_spaces", 50}, {"S_capacity", 1800}}), "S_spaces is 50"},
      {"more merging vehicles than straight ones", with({{"W_no_gap", real[0]}, {"W_fall_back", 1}}),
       "W_no_gap and W_fall_back"},
      {"a mean below 0 though none falls back", with({{"W_fall_back", 0}, {"W_catch_up_mean", -1}}),
       "below 0, though none"},
      {"a mean of 0 or more though all fall back",
       with({{"W_no_gap", 0}, {"W_fall_back", real[0]}, {"W_catch_up_mean", 0}}), "not below 0, though all"},
      {"a mean though none has a gap", with({{"W_no_gap", real[0]}, {"W_fall_back", 0}}), "is given"},
      {"no mean though some have a gap", with({{"E_catch_up_mean", NAN}}), "E_catch_up_mean is missing"},
      {"a mean of 0.3 among 44", with({{"W_catch_up_mean", 0.3}}), "no whole sum"},
      {"access spaces its lane's vehicles do not leave", with({{"access_up", 99}}), "access_up is 99"},
  };
  EXPECT_EQ(BrokenRelation(real), "");
  for (const auto& c : cases) EXPECT_THAT(BrokenRelation(c.row), HasSubstr(c.named)) << c.what;
}

}  // namespace
