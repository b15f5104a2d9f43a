#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "sim/movement_mix.h"
#include "study/figures.h"
#include "study/statistics.h"

// The most runs one command plays, and the most threads it spreads them over.
inline constexpr int kMostRuns = 1'000'000;
inline constexpr int kMostThreads = 256;

// Runs with seeds firstSeed, firstSeed + 1, ... (all within 32 bits), on `threads` threads.
struct BatchPlan {
  MixSet mixes;
  std::uint32_t firstSeed = 0;
  int runs = 0;
  int threads = 1;
};

// The figures of the run with `seed`: those of a fresh program's first run with it, which
// `vok-sim run --seed` shows.
FigureRow FiguresOfRun(const MixSet& mixes, std::uint32_t seed);

// Figures handed over in seed order: the first run's seed, and the figures of each run.
using BatchConsumer = std::function<void(std::uint32_t firstSeed, std::span<const FigureRow> rows)>;

// Plays the plan's runs on its threads and hands their figures to `consume` on the calling
// thread, block by block in seed order, while the threads play on; so nothing depends on the
// number of threads, and memory stays small however many runs there are. `progress`, if
// given, hears how many runs have been handed over, after each block and, while a block is
// awaited, every 50 ms (the same number again). An exception from `consume` or `progress`
// stops the threads within a run each and is passed on.
void PlayBatch(const BatchPlan& plan, const BatchConsumer& consume,
               const std::function<void(int done)>& progress = {});

// The same for several scenarios on the same seeds (common random numbers): every run is
// played once per mix set, and `consume` gets the rows run by run, in the scenarios' order
// within each run. `plan.mixes` is not used.
void PlayScenarios(const BatchPlan& plan, std::span<const MixSet> scenarios, const BatchConsumer& consume,
                   const std::function<void(int done)>& progress = {});

// The figures of every run, in seed order, for callers that want them all at once.
std::vector<FigureRow> PlayBatchRows(const BatchPlan& plan);

// What a batch says about each figure, fed in seed order.
struct BatchTotals {
  std::array<RunningSummary, kFigureCount> figures;
  std::int64_t runs = 0;

  void Add(std::span<const FigureRow> rows);
};
