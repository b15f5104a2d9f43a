#pragma once

#include <cstdint>

#include "sim/movement_mix.h"
#include "sim/random_source.h"
#include "sim/run_state.h"

// Draws the streams of W, S, E and N in this order from one source seeded with `seed`:
// exactly 4000 draws, one per slot.
void GenerateStreams(RunState& state, const MixSet& mixes, std::uint32_t seed);

// Fills the movement lists, rail list and counts of approach a with one draw per slot.
// Only the entries it fills are written; later entries keep what they held.
void GenerateStream(RunState& state, Approach a, const MovementMix& mix, RandomSource& random);

// The movement of a slot whose draw is r (0..99): r falls into one of four consecutive bands,
// Straight, Right, Exit and then Space. Shares adding up past 100 simply end the bands at 99.
Movement ClassifyDraw(int r, const MovementMix& mix);
