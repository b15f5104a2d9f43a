#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "study/figures.h"
#include "web/page_study.h"

// The page's schedule of a study (study/block_schedule.h, as the command line's threads play
// theirs): which block a worker plays next, and what comes back folded into the study. A round
// of the study's seeds is cut into blocks when its first block is asked for; the next round
// once the last is folded.
//
// A block is either some of the round's seeds at every scenario, whose rows are folded in seed
// order whatever order they come back in; or, for a study that folds its scenarios apart
// (PageStudy::FoldsScenariosApart) and has enough of them to keep every worker busy, some of
// its scenarios at every seed of the round, which the worker folds itself into each scenario's
// totals, as the study would: only those totals come back, taken in any order.
class StudyBlocks {
 public:
  struct Block {
    int number;  // counted over the whole study, so a block of an earlier round never passes for one of this
    std::uint32_t firstSeed;
    int seeds;
    // The scenarios a block of totals folds; a block of rows plays all, and has none here.
    std::optional<int> firstScenario;
    int scenarios = 0;
  };

  StudyBlocks(PageStudy& study, int scenarios) : study_(study), scenarios_(scenarios) {}

  // The next block to play on one of `workers`, or none: until a block is folded (every block
  // of the round is out, or as many as may be ahead of the fold), or ever (Done()).
  std::optional<Block> Next(int workers);
  bool Done() const { return done_; }

  // Block `number`'s numbers: of rows, seeds * scenarios rows of kFigureCount, every
  // scenario's in seed order, scenario after scenario, folded when every block before it is;
  // of totals, kTotalsNumbers a scenario (web/block_rows.h), taken at once. Throws InputError
  // for a block not handed out or already back, or numbers of the wrong count.
  void Take(int number, std::span<const double> numbers);

  // The runs folded so far, every scenario's.
  std::int64_t RunsFolded() const { return runsFolded_; }
  // The numbers `number` must come with, where it is out.
  std::optional<std::size_t> NumbersOf(int number) const;

 private:
  struct Round {
    int firstBlock = 0, blocks = 0, seedsPerBlock = 1;
    std::int64_t firstSeedIndex = 0, seeds = 0;
    int nextToHand = 0, nextToFold = 0;  // within the round; of totals, nextToFold counts those taken
    int scenariosPerBlock = 0;           // a round of totals' blocks; 0 for one of rows
    std::vector<bool> taken;             // a round of totals': the blocks back
  };
  Block BlockAt(int index) const;
  void FoldInOrder();
  // Counts a block of `seeds` seeds, at every scenario, folded.
  void CountFolded(int seeds);

  PageStudy& study_;
  int scenarios_;
  std::optional<Round> round_;
  std::map<int, std::vector<FigureRow>> waiting_;  // by block number
  std::int64_t seedsFolded_ = 0, runsFolded_ = 0;
  int blocksCut_ = 0;
  bool done_ = false;
};
