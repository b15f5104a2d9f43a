#pragma once

#include <algorithm>

// How a study's consecutive seeds are cut into blocks, which threads (the command line,
// Python) or workers (the page) play while the caller folds them back in seed order. Both
// cut and look ahead alike, so only how the runs are carried differs.

// The most runs in a block, every scenario's runs of its seeds together.
inline constexpr int kBlockRuns = 4096;
// The blocks each thread or worker holds: the one it plays and the next, so that it never
// waits for the fold between two.
inline constexpr int kBlocksInHand = 2;

// The blocks played or waiting beyond the next one to fold: what bounds the memory they take.
constexpr int BlocksInFlight(int workers) { return kBlocksInHand * std::max(workers, 1) + 2; }

// The seeds of each block of a round of `seeds` seeds, each played once per scenario, on
// `workers`: no more than kBlockRuns runs (at least one seed), and a small round cut finer,
// into four blocks a worker, so that every worker has some and progress moves.
constexpr int SeedsPerBlock(int seeds, int scenarios, int workers) {
  const int most = std::max(1, kBlockRuns / std::max(scenarios, 1));
  const int quarterShare = (seeds + 4 * std::max(workers, 1) - 1) / (4 * std::max(workers, 1));
  return std::clamp(quarterShare, 1, most);
}
