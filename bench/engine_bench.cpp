// The engine's costs: setting a run up, and a whole headless run (set-up plus 2000 motion
// steps), from fixed seeds on one state reused as the program reuses it; and the lean set-up
// of the run window that batches use.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/manual_clock.h"
#include "sim/headless_run.h"
#include "sim/run_setup.h"
#include "sim/run_window.h"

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

// What a batch sets up instead: only the run window and the catch-ups of its straight vehicles,
// exactly as PrepareRun gives them on a fresh state.
void BM_SetUpRunWindow(benchmark::State& bench) {
  std::uint32_t seed = 0;
  for (auto _ : bench) benchmark::DoNotOptimize(SetUpRunWindow(DefaultMixSet(), seed++));
}
BENCHMARK(BM_SetUpRunWindow)->Unit(benchmark::kMicrosecond);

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
