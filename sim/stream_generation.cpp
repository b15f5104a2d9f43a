#include "sim/stream_generation.h"

Movement ClassifyDraw(int r, const MovementMix& mix) {
  if (r < mix.Straight) return Movement::Straight;
  if (r < mix.Straight + mix.Right) return Movement::Right;
  if (r < mix.Straight + mix.Right + mix.Exit) return Movement::Exit;
  return Movement::Space;
}

void GenerateStream(RunState& state, Approach a, const MovementMix& mix, RandomSource& random) {
  int counts[4] = {0, 0, 0, 0};  // indexed by Movement
  int& rightSoFar = counts[static_cast<int>(Movement::Right)];

  for (int slot = 1; slot <= kSlotsPerStream; ++slot) {
    const Movement movement = ClassifyDraw(random.RandomPercent(), mix);
    int& count = counts[static_cast<int>(movement)];
    ++count;
    MovementList(state, a, movement)[count] = slot;
    // The rail list holds every slot a right-turner does not occupy, densely in slot order.
    if (movement != Movement::Right) state.RailList[a][slot - rightSoFar] = slot;
  }

  state.StraightCount[a] = counts[static_cast<int>(Movement::Straight)];
  state.RightCount[a] = counts[static_cast<int>(Movement::Right)];
  state.ExitCount[a] = counts[static_cast<int>(Movement::Exit)];
  state.SpaceCount[a] = counts[static_cast<int>(Movement::Space)];
}

void GenerateStreams(RunState& state, const MixSet& mixes, std::uint32_t seed) {
  RandomSource random(seed);
  for (Approach a : kApproaches) GenerateStream(state, a, mixes[a], random);
}
