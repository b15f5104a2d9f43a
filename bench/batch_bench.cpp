// `vok-sim batch` without its printing: runs played and summarised, every figure with the
// merge figures, on one thread and on two, for the rate in runs per second and how it scales
// with the cores.
#include <benchmark/benchmark.h>

#include "study/batch.h"

namespace {

constexpr int kRuns = 200'000;

void BM_Batch(benchmark::State& bench) {
  const int threads = static_cast<int>(bench.range(0));
  std::uint32_t seed = 0;
  for (auto _ : bench) {
    BatchTotals totals;
    PlayBatch({DefaultMixSet(), seed, kRuns, threads},
              [&totals](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); });
    benchmark::DoNotOptimize(totals.figures.data());
    seed += kRuns;
  }
  bench.counters["runs_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * kRuns, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// One run's figures alone: the lean set-up, the catch-up search and the figures.
void BM_FiguresOfRun(benchmark::State& bench) {
  std::uint32_t seed = 0;
  for (auto _ : bench) benchmark::DoNotOptimize(FiguresOfRun(DefaultMixSet(), seed++));
}
BENCHMARK(BM_FiguresOfRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
