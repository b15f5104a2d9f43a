// `vok-sim batch --runs 10000` without its printing: the runs' figures on one thread and on
// two, for the rate in runs per second and how it scales with the cores.
#include <benchmark/benchmark.h>

#include "tools/batch.h"

namespace {

constexpr int kRuns = 10'000;

void BM_Batch(benchmark::State& bench) {
  const int threads = static_cast<int>(bench.range(0));
  std::uint32_t seed = 0;
  for (auto _ : bench) {
    auto figures = PlayBatch(DefaultMixSet(), seed, kRuns, threads);
    benchmark::DoNotOptimize(figures.data());
    seed += kRuns;
  }
  bench.counters["runs_per_second"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * kRuns, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
