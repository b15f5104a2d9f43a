// `vok-sim design` without its printing: a 21 x 21 grid of W's Straight share and S's Right
// share at a few runs a point, against a batch of the same total runs, on the same threads; a
// design should play at the batch's speed. And the design's end apart: its effects and its JSON
// line, which the page writes after the last block (bench/web_bench.py measures the page).
#include <benchmark/benchmark.h>

#include <vector>

#include "study/design.h"
#include "study/design_report.h"
#include "study/json_text.h"

namespace {

constexpr int kRunsPerPoint = 100;
constexpr int kThreads = 4;

std::vector<int> Levels(int from, int to, int step) {
  std::vector<int> levels;
  for (int level = from; level <= to; level += step) levels.push_back(level);
  return levels;
}

DesignPlan Grid(std::uint32_t seed) {
  DesignPlan plan;
  plan.factors = {{Approach::W, EditedShare::Straight, Levels(0, 100, 5)},
                  {Approach::S, EditedShare::Right, Levels(0, 60, 3)}};
  plan.givenMixes = DefaultMixSet();
  plan.firstSeed = seed;
  plan.runsPerPoint = kRunsPerPoint;
  plan.threads = kThreads;
  return plan;
}

void BM_DesignGrid21x21(benchmark::State& bench) {
  std::uint32_t seed = 0;
  for (auto _ : bench) {
    const DesignPlan plan = Grid(seed);
    // With its effects, as the command works them out.
    const DesignFindings findings = FindingsOf(plan, PlayDesign(plan));
    benchmark::DoNotOptimize(findings.effects.data());
    seed += kRunsPerPoint;
  }
  bench.counters["runs_per_second"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * 441 * kRunsPerPoint, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DesignGrid21x21)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_DesignEnd21x21(benchmark::State& bench) {
  const DesignPlan plan = Grid(1);
  const DesignResult result = PlayDesign(plan);
  for (auto _ : bench) {
    const std::string line = JsonText(DesignJson(plan, FindingsOf(plan, result)));
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_DesignEnd21x21)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_BatchOfTheSameRuns(benchmark::State& bench) {
  std::uint32_t seed = 0;
  for (auto _ : bench) {
    BatchTotals totals;
    PlayBatch({DefaultMixSet(), seed, 441 * kRunsPerPoint, kThreads},
              [&totals](std::uint32_t, std::span<const FigureRow> rows) { totals.Add(rows); });
    benchmark::DoNotOptimize(totals.figures.data());
    seed += 441 * kRunsPerPoint;
  }
  bench.counters["runs_per_second"] = benchmark::Counter(
      static_cast<double>(bench.iterations()) * 441 * kRunsPerPoint, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchOfTheSameRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
