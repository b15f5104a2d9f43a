#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "study/figures.h"
#include "web/page_study.h"

// The page's schedule of a study (study/block_schedule.h, as the command line's threads play
// theirs): which block of seeds a worker plays next, and the blocks' rows folded into the
// study in seed order, whatever order they come back in. A round of the study's seeds is cut
// into blocks when its first block is asked for; the next round once the last is folded.
class StudyBlocks {
 public:
  struct Block {
    int number;  // counted over the whole study, so a block of an earlier round never passes for one of this
    std::uint32_t firstSeed;
    int seeds;
  };

  StudyBlocks(PageStudy& study, int scenarios) : study_(study), scenarios_(scenarios) {}

  // The next block to play on one of `workers`, or none: until a block is folded (every block
  // of the round is out, or as many as may be ahead of the fold), or ever (Done()).
  std::optional<Block> Next(int workers);
  bool Done() const { return done_; }

  // Block `number`'s rows: seeds * scenarios rows, every scenario's in seed order, scenario
  // after scenario. It is folded when every block before it is; until then it waits. Throws
  // InputError for a block not handed out or already back, or rows of the wrong size.
  void Take(int number, std::span<const FigureRow> rows);

  // The runs folded so far, every scenario's.
  std::int64_t RunsFolded() const { return seedsFolded_ * scenarios_; }
  // The rows `number` must come with, where it is out.
  std::optional<std::size_t> RowsOf(int number) const;

 private:
  struct Round {
    int firstBlock = 0, blocks = 0, seedsPerBlock = 1;
    std::int64_t firstSeedIndex = 0, seeds = 0;
    int nextToHand = 0, nextToFold = 0;  // within the round
  };
  Block BlockAt(int index) const;
  void FoldInOrder();

  PageStudy& study_;
  int scenarios_;
  std::optional<Round> round_;
  std::map<int, std::vector<FigureRow>> waiting_;  // by block number
  std::int64_t seedsFolded_ = 0;
  int blocksCut_ = 0;
  bool done_ = false;
};
