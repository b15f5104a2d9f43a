#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/result_figures.h"
#include "sim/movement_mix.h"
#include "tools/statistics.h"

// The most runs one command plays: a million keeps the figures of every run (for the CSV)
// in about 100 MB and takes well under a minute.
inline constexpr int kMostRuns = 1'000'000;
inline constexpr int kMostThreads = 256;

// Plays `runs` independent runs with seeds firstSeed, firstSeed + 1, ... (which must stay
// within 32 bits) on `threads` threads and returns their figures in seed order; the result
// does not depend on the number of threads. Each run's figures are those of the first run
// of a fresh program with that seed. `progress`, if given, is called now and then on the
// calling thread with the number of runs done.
std::vector<ResultFigures> PlayBatch(const MixSet& mixes, std::uint32_t firstSeed, int runs, int threads,
                                     const std::function<void(int done)>& progress = {});

// What the runs say about one figure of theirs.
Summary SummarizeFigure(const std::vector<ResultFigures>& runs,
                        const std::function<int(const ResultFigures&)>& figure);

// Every figure of a run, in a fixed order with a name each: per approach its straight,
// right, exit and space counts and its capacity ("W_straight" ... "N_capacity"), then the
// access spaces per outgoing lane ("access_right" ... "access_down").
struct FigureColumn {
  std::string name;
  std::function<int(const ResultFigures&)> value;
};
const std::vector<FigureColumn>& FigureColumns();
