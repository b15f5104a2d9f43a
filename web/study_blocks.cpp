#include "web/study_blocks.h"

#include <fmt/format.h>

#include <algorithm>

#include "study/block_schedule.h"
#include "study/input_error.h"

std::optional<StudyBlocks::Block> StudyBlocks::Next(int workers) {
  if (done_) return std::nullopt;
  if (!round_ || round_->nextToFold == round_->blocks) {
    const std::optional<int> wanted = study_.NextSeeds();
    if (!wanted || *wanted <= seedsFolded_) {
      done_ = true;
      return std::nullopt;
    }
    Round round;
    round.firstSeedIndex = seedsFolded_;
    round.seeds = *wanted - seedsFolded_;
    round.seedsPerBlock = SeedsPerBlock(static_cast<int>(round.seeds), scenarios_, workers);
    round.blocks = static_cast<int>((round.seeds + round.seedsPerBlock - 1) / round.seedsPerBlock);
    round.firstBlock = blocksCut_;
    blocksCut_ += round.blocks;
    round_ = round;
  }
  Round& round = *round_;
  if (round.nextToHand == round.blocks || round.nextToHand - round.nextToFold >= BlocksInFlight(workers))
    return std::nullopt;
  return BlockAt(round.nextToHand++);
}

StudyBlocks::Block StudyBlocks::BlockAt(int index) const {
  const Round& round = *round_;
  const std::int64_t first = static_cast<std::int64_t>(index) * round.seedsPerBlock;
  return {round.firstBlock + index,
          study_.FirstSeed() + static_cast<std::uint32_t>(round.firstSeedIndex + first),
          static_cast<int>(std::min<std::int64_t>(round.seedsPerBlock, round.seeds - first))};
}

std::optional<std::size_t> StudyBlocks::RowsOf(int number) const {
  if (!round_) return std::nullopt;
  const int index = number - round_->firstBlock;
  if (index < round_->nextToFold || index >= round_->nextToHand || waiting_.contains(number))
    return std::nullopt;
  return static_cast<std::size_t>(BlockAt(index).seeds) * static_cast<std::size_t>(scenarios_);
}

void StudyBlocks::Take(int number, std::span<const FigureRow> rows) {
  const std::optional<std::size_t> expected = RowsOf(number);
  if (!expected) throw InputError("block", fmt::format("is no block out to be played, got {}", number));
  if (rows.size() != *expected) {
    throw InputError("rows",
                     fmt::format("of block {} must be {} rows, got {}", number, *expected, rows.size()));
  }
  Round& round = *round_;
  if (number == round.firstBlock + round.nextToFold) {  // in its turn: folded as it is, not copied
    study_.Add(rows);
    seedsFolded_ += BlockAt(round.nextToFold++).seeds;
  } else {
    waiting_.emplace(number, std::vector<FigureRow>(rows.begin(), rows.end()));
  }
  FoldInOrder();
}

void StudyBlocks::FoldInOrder() {
  Round& round = *round_;
  for (auto next = waiting_.find(round.firstBlock + round.nextToFold); next != waiting_.end();
       next = waiting_.find(round.firstBlock + round.nextToFold)) {
    study_.Add(next->second);
    seedsFolded_ += BlockAt(round.nextToFold).seeds;
    ++round.nextToFold;
    waiting_.erase(next);
  }
}
