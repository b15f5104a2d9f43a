/*
 * Plays a batch by letting threads take blocks of runs from a shared counter, while the calling
 * thread reports progress. A run's seed and its place in the result both come from its index, so
 * the order in which threads finish doesn't matter. FigureColumns names the figures and reads them
 * from a run, and SummarizeFigure reduces one of them over the batch to a Summary.
 */
#include "tools/batch.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <memory>
#include <thread>

#include "sim/run_setup.h"

namespace {

constexpr int kRunsPerTask = 256;  // runs a thread takes at a time: few hand-overs, even spread

// Plays runs from the shared counter until none are left. One state per thread serves all
// its runs: the figures depend only on what PrepareRunFigures rewrites.
void PlayTasks(const MixSet& mixes, std::uint32_t firstSeed, int runs, std::atomic<int>& next,
               std::atomic<int>& done, std::vector<ResultFigures>& figures) {
  auto state = std::make_unique<RunState>();
  // fetch_add returns the old value, so no two threads get the same block. With 600 runs the
  // starts are 0, 256 and 512, the last block ends at 600, and a thread that draws 768 stops.
  for (int start = next.fetch_add(kRunsPerTask); start < runs; start = next.fetch_add(kRunsPerTask)) {
    const int end = std::min(runs, start + kRunsPerTask);
    for (int i = start; i < end; ++i) {
      PrepareRunFigures(*state, mixes, firstSeed + static_cast<std::uint32_t>(i));
      // No lock is needed: the vector already has its full size and an index belongs to one
      // thread.
      figures[static_cast<std::size_t>(i)] = ComputeResultFigures(*state);
    }
    done.fetch_add(end - start);
  }
}

}  // namespace

std::vector<ResultFigures> PlayBatch(const MixSet& mixes, std::uint32_t firstSeed, int runs, int threads,
                                     const std::function<void(int done)>& progress) {
  assert(runs >= 1 && threads >= 1 && "checked where the arguments are read");
  std::vector<ResultFigures> figures(static_cast<std::size_t>(runs));
  // The counters and the figures are declared outside the workers' block because the threads hold
  // references to them until they are joined.
  std::atomic<int> next = 0, done = 0;
  {
    std::vector<std::jthread> workers;
    // The division rounds up, so there are no more threads than blocks: 600 runs give (600 + 255)
    // / 256 = 3, and a single run gives 1.
    for (int t = 0; t < std::min(threads, (runs + kRunsPerTask - 1) / kRunsPerTask); ++t) {
      workers.emplace_back([&] { PlayTasks(mixes, firstSeed, runs, next, done, figures); });
    }
    while (progress && done.load() < runs) {
      progress(done.load());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }  // the workers are joined here
  // The loop can end without having reported the full count, so it is reported once more after the
  // join.
  if (progress) progress(runs);
  return figures;
}

Summary SummarizeFigure(const std::vector<ResultFigures>& runs,
                        const std::function<int(const ResultFigures&)>& figure) {
  std::vector<double> values;
  values.reserve(runs.size());
  for (const ResultFigures& f : runs) values.push_back(figure(f));
  return Summarize(values);
}

const std::vector<FigureColumn>& FigureColumns() {
  static const std::vector<FigureColumn> columns = [] {
    std::vector<FigureColumn> all;
    for (Approach a : kApproaches) {
      const std::string prefix = std::string(1, ApproachLetter(a)) + "_";
      // The approach is captured by value, since these functions live in the static list long
      // after the loop variable is gone.
      all.push_back({prefix + "straight", [a](const ResultFigures& f) { return f.StraightInWindow[a]; }});
      all.push_back({prefix + "right", [a](const ResultFigures& f) { return f.RightInWindow[a]; }});
      all.push_back({prefix + "exit", [a](const ResultFigures& f) { return f.ExitInWindow[a]; }});
      all.push_back({prefix + "spaces", [a](const ResultFigures& f) { return f.SpacesInWindow[a]; }});
      all.push_back({prefix + "capacity", [a](const ResultFigures& f) { return f.Capacity[a]; }});
    }
    for (OutgoingDirection d : kDirections) {
      all.push_back({std::string("access_") + DirectionName(d),
                     [d](const ResultFigures& f) { return f.AccessSpacesGoing(d); }});
    }
    return all;
  }();
  return columns;
}
