#pragma once

#include <optional>
#include <span>

#include "results/result_figures.h"
#include "sim/run_window.h"

// How the straight vehicles of one approach's run window merge: how many found no gap (a
// catch-up of CatchUpLimit or more), how many fall back (a negative catch-up), and the mean
// catch-up, in pixels, of those with a gap; none when no vehicle has one.
struct MergeFigures {
  int NoGap = 0;
  int FallBack = 0;
  std::optional<double> CatchUpMean;

  friend bool operator==(const MergeFigures&, const MergeFigures&) = default;
};
MergeFigures MergeFiguresOf(std::span<const int> catchUps);

// Every figure of a run: what the results show, and how its straight vehicles merge.
struct RunFigures {
  ResultFigures Result;
  PerApproach<MergeFigures> Merge;
};
RunFigures FiguresOf(const RunWindow& window);
