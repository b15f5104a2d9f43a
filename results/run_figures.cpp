/*
 * Turns a finished run window into its figures: vehicle counts give the spaces and the displayed
 * results, and each approach's catch-ups give its merge figures.
 */
#include "results/run_figures.h"

#include <numeric>

#include "sim/run_setup.h"

MergeFigures MergeFiguresOf(std::span<const int> catchUps) {
  MergeFigures merge;
  long long sumWithGap = 0;
  int withGap = 0;
  for (int c : catchUps) {
    if (c >= kCatchUpLimit) {
      ++merge.NoGap;
      continue;
    }
    // A vehicle that falls back still has a gap and enters the mean: catch-ups of -20 and 60 give
    // one fall-back and a mean of 20.
    if (c < 0) ++merge.FallBack;
    sumWithGap += c;
    ++withGap;
  }
  // The sum is exact, so the mean is the exact quotient rounded once.
  if (withGap > 0) merge.CatchUpMean = static_cast<double>(sumWithGap) / withGap;
  return merge;
}

RunFigures FiguresOf(const RunWindow& window) {
  RunFigures figures;
  PerApproach<int> spaces;
  for (Approach a : kApproaches)
    spaces[a] = SpacesOf(window.StraightCount[a], window.RightCount[a], window.ExitCount[a]);
  figures.Result = ResultFiguresOf(window.StraightCount, window.RightCount, window.ExitCount, spaces);
  for (Approach a : kApproaches) {
    // Only the first StraightCount entries belong to vehicles; the count must not exceed the
    // array's size.
    figures.Merge[a] =
        MergeFiguresOf(std::span(window.CatchUp[a]).first(static_cast<std::size_t>(window.StraightCount[a])));
  }
  return figures;
}
