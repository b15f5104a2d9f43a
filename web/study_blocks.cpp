/*
 * Cuts a study's rounds into numbered blocks that workers can play side by side, and folds what
 * comes back. Next hands out a block, or nothing while enough are unfolded or the study is over;
 * Take checks a result against NumbersOf and folds it. Rows that arrive early wait in waiting_
 * until those before them are folded, while totals of whole scenarios are taken in any order. A
 * new round is cut only once the last is folded, as the study chooses its next seeds from that.
 */
#include "web/study_blocks.h"

#include <fmt/format.h>

#include <algorithm>

#include "study/block_schedule.h"
#include "study/input_error.h"
#include "web/block_rows.h"

namespace {

// Eight blocks a worker: enough that the last to end waits little for the others, and as many
// scenarios in each as can be, whose runs of a seed one after another play fastest.
int ScenariosPerBlock(int scenarios, int workers) {
  const int blocks = 8 * std::max(workers, 1);
  // Rounded up, so there can be fewer blocks than aimed at: 100 scenarios for 4 workers aim at 32,
  // get 131 / 32 = 4 a block and make 25.
  return std::max(1, (scenarios + blocks - 1) / blocks);
}

}  // namespace

std::optional<StudyBlocks::Block> StudyBlocks::Next(int workers) {
  if (done_) return std::nullopt;
  // NextSeeds must wait for the whole round: a one-round study answers it just once.
  if (!round_ || round_->nextToFold == round_->blocks) {
    const std::optional<int> wanted = study_.NextSeeds();
    if (!wanted || *wanted <= seedsFolded_) {
      done_ = true;
      return std::nullopt;
    }
    Round round;
    round.firstSeedIndex = seedsFolded_;
    round.seeds = *wanted - seedsFolded_;
    // Whole scenarios a block where every worker has four blocks at least: their totals are a
    // few hundred bytes where their rows were megabytes, and the page folds nothing.
    if (study_.FoldsScenariosApart() && seedsFolded_ == 0 && scenarios_ >= 4 * std::max(workers, 1)) {
      // TakeTotals replaces a scenario's totals, so a block must span all of its seeds, and only a
      // first round qualifies.
      round.scenariosPerBlock = ScenariosPerBlock(scenarios_, workers);
      round.seedsPerBlock = static_cast<int>(round.seeds);
      round.blocks = (scenarios_ + round.scenariosPerBlock - 1) / round.scenariosPerBlock;
      round.taken.assign(static_cast<std::size_t>(round.blocks), false);
    } else {
      round.seedsPerBlock = SeedsPerBlock(static_cast<int>(round.seeds), scenarios_, workers);
      round.blocks = static_cast<int>((round.seeds + round.seedsPerBlock - 1) / round.seedsPerBlock);
    }
    // Numbers run on across rounds, so a late result from an earlier round gets a negative index
    // in NumbersOf and is refused.
    round.firstBlock = blocksCut_;
    blocksCut_ += round.blocks;
    round_ = round;
  }
  Round& round = *round_;
  // Nothing to hand out for now, which is not the end: done_ stays false, and a later Take can
  // make room.
  if (round.nextToHand == round.blocks || round.nextToHand - round.nextToFold >= BlocksInFlight(workers))
    return std::nullopt;
  return BlockAt(round.nextToHand++);
}

StudyBlocks::Block StudyBlocks::BlockAt(int index) const {
  const Round& round = *round_;
  const std::uint32_t roundSeed = study_.FirstSeed() + static_cast<std::uint32_t>(round.firstSeedIndex);
  if (round.scenariosPerBlock > 0) {
    const int first = index * round.scenariosPerBlock;
    return {round.firstBlock + index, roundSeed, static_cast<int>(round.seeds), first,
            std::min(round.scenariosPerBlock, scenarios_ - first)};
  }
  const std::int64_t first = static_cast<std::int64_t>(index) * round.seedsPerBlock;
  return {round.firstBlock + index, roundSeed + static_cast<std::uint32_t>(first),
          static_cast<int>(std::min<std::int64_t>(round.seedsPerBlock, round.seeds - first)), std::nullopt,
          0};
}

std::optional<std::size_t> StudyBlocks::NumbersOf(int number) const {
  if (!round_) return std::nullopt;
  const Round& round = *round_;
  const int index = number - round.firstBlock;
  if (index < 0 || index >= round.nextToHand) return std::nullopt;
  const Block block = BlockAt(index);
  if (round.scenariosPerBlock > 0) {
    if (round.taken[static_cast<std::size_t>(index)]) return std::nullopt;
    return static_cast<std::size_t>(block.scenarios) * kTotalsNumbers;
  }
  // Already folded, or arrived and waiting: a second result for the same block is refused.
  if (index < round.nextToFold || waiting_.contains(number)) return std::nullopt;
  return static_cast<std::size_t>(block.seeds) * static_cast<std::size_t>(scenarios_) * kFigureCount;
}

void StudyBlocks::Take(int number, std::span<const double> numbers) {
  const std::optional<std::size_t> expected = NumbersOf(number);
  if (!expected) throw InputError("block", fmt::format("is no block out to be played, got {}", number));
  if (numbers.size() != *expected) {
    throw InputError("numbers",
                     fmt::format("of block {} must be {}, got {}", number, *expected, numbers.size()));
  }
  Round& round = *round_;
  const int index = number - round.firstBlock;
  if (round.scenariosPerBlock > 0) {
    const Block block = BlockAt(index);
    for (int s = 0; s < block.scenarios; ++s) {
      const auto scenario =
          numbers.subspan(static_cast<std::size_t>(s) * kTotalsNumbers).first<kTotalsNumbers>();
      study_.TakeTotals(static_cast<std::size_t>(*block.firstScenario + s), TotalsOfNumbers(scenario));
    }
    round.taken[static_cast<std::size_t>(index)] = true;
    runsFolded_ += static_cast<std::int64_t>(block.scenarios) * block.seeds;
    // Here nextToFold only counts blocks, and `taken` tells which ones came. Each block played the
    // same seeds, so these are counted once, with the last.
    if (++round.nextToFold == round.blocks)
      seedsFolded_ += round.seeds;  // the round's seeds, at every scenario
    return;
  }
  // Reads the numbers in place, which relies on a FigureRow being exactly kFigureCount doubles in
  // a row.
  const std::span<const FigureRow> rows(reinterpret_cast<const FigureRow*>(numbers.data()),
                                        numbers.size() / kFigureCount);
  if (index == round.nextToFold) {  // in its turn: folded as it is, not copied
    study_.Add(rows);
    CountFolded(BlockAt(round.nextToFold++).seeds);
  } else {
    waiting_.emplace(number, std::vector<FigureRow>(rows.begin(), rows.end()));
  }
  FoldInOrder();
}

void StudyBlocks::CountFolded(int seeds) {
  seedsFolded_ += seeds;
  runsFolded_ += static_cast<std::int64_t>(seeds) * scenarios_;
}

void StudyBlocks::FoldInOrder() {
  Round& round = *round_;
  // Stops at the first gap: with blocks 1, 2 and 4 waiting, folding 0 releases 1 and 2, and 4
  // waits for 3.
  for (auto next = waiting_.find(round.firstBlock + round.nextToFold); next != waiting_.end();
       next = waiting_.find(round.firstBlock + round.nextToFold)) {
    study_.Add(next->second);
    CountFolded(BlockAt(round.nextToFold).seeds);
    ++round.nextToFold;
    waiting_.erase(next);
  }
}
