// The engine's two costs: setting a run up, and a whole headless run (set-up plus 2000
// motion steps). Both from fixed seeds, on one state reused as the program reuses it.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/manual_clock.h"
#include "sim/headless_run.h"
#include "sim/run_setup.h"

namespace {

void BM_PrepareRun(benchmark::State& bench) {
  const ManualClock clock;
  auto state = std::make_unique<RunState>();
  std::uint32_t seed = 0;
  for (auto _ : bench) {
    PrepareRun(*state, DefaultMixSet(), nullptr, clock, seed++);
    benchmark::DoNotOptimize(state->CatchUp);
  }
}
BENCHMARK(BM_PrepareRun)->Unit(benchmark::kMicrosecond);

void BM_WholeHeadlessRun(benchmark::State& bench) {
  const ManualClock clock;
  auto state = std::make_unique<RunState>();
  std::uint32_t seed = 0;
  for (auto _ : bench) {
    PrepareRun(*state, DefaultMixSet(), nullptr, clock, seed++);
    PlayRunHeadless(*state);
    benchmark::DoNotOptimize(state->StraightPos);
  }
}
BENCHMARK(BM_WholeHeadlessRun)->Unit(benchmark::kMillisecond);

}  // namespace
