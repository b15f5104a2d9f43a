#pragma once

#include <array>
#include <cstdint>

#include "sim/movement_mix.h"
#include "sim/run_state.h"

// What the results of a run are made of: per approach the vehicles of each movement in slots
// 1 to 99, and the catch-up of every straight vehicle among them, in slot order. Catch-ups are
// whole multiples of 20 pixels; 100 or more means the vehicle found no gap.
struct RunWindow {
  PerApproach<int> StraightCount, RightCount, ExitCount;
  PerApproach<std::array<int, kRunWindowSlots>> CatchUp;  // entries 0 .. StraightCount - 1
};

// The run window of a prepared run.
RunWindow RunWindowOf(const RunState& state);

// The run window that PrepareRun gives with `seed` on a fresh state, as a program's first run,
// found without the rest of the set-up: each approach's stream is drawn only as far as the
// window and the catch-up search need it, starting where the random source stands after the
// streams before it. Exact, and many times faster; batches of runs use it.
RunWindow SetUpRunWindow(const MixSet& mixes, std::uint32_t seed);
