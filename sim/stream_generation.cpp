#include "sim/stream_generation.h"

Movement ClassifyDraw(int r, const MovementMix& mix) {
  // The movements are declared in band order, so the band is the number of band ends at or
  // below r. Counting them, rather than branching on random draws, keeps the loop fast.
  const int straightEnd = mix.Straight;
  const int rightEnd = straightEnd + mix.Right;
  const int exitEnd = rightEnd + mix.Exit;
  return static_cast<Movement>((r >= straightEnd) + (r >= rightEnd) + (r >= exitEnd));
}

void GenerateStream(RunState& state, Approach a, const MovementMix& mix, RandomSource& random) {
  constexpr int kRight = static_cast<int>(Movement::Right);
  SlotList* lists[4] = {&state.StraightList[a], &state.RightList[a], &state.ExitList[a], &state.SpaceList[a]};
  SlotList& rail = state.RailList[a];
  int counts[4] = {0, 0, 0, 0};  // indexed by Movement

  for (int slot = 1; slot <= kSlotsPerStream; ++slot) {
    const int movement = static_cast<int>(ClassifyDraw(random.RandomPercent(), mix));
    // The rail list holds every slot a right-turner does not occupy, densely in slot order.
    // A right-turner writes its entry back unchanged, which spares an unpredictable branch.
    const int railEntry = slot - counts[kRight];
    rail[railEntry] = movement == kRight ? rail[railEntry] : slot;
    (*lists[movement])[++counts[movement]] = slot;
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
