#include "sim/run_setup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "sim/stream_generation.h"

namespace {

constexpr int kPresetSlot = 100;  // what the first entries of every list read past its count

// Slot s starts at 20 - 20 s: slot 1 on the path's entry point, each later slot 20 further back.
// The product is formed in integers. Lists hold slots 0 (never filled) to 1000.
long double StartPositionOfSlot(int slot) { return static_cast<long double>((slot - 1) * -kSlotLength); }

const std::array<long double, kSlotsPerStream + 1>& StartPositionsBySlot() {
  static const auto table = [] {
    std::array<long double, kSlotsPerStream + 1> positions{};
    for (int slot = 0; slot <= kSlotsPerStream; ++slot) positions[slot] = StartPositionOfSlot(slot);
    return positions;
  }();
  return table;
}

void StartPositionsFrom(const SlotList& slots, PositionTable& positions) {
  const auto& bySlot = StartPositionsBySlot();
  for (int k = 1; k <= kSlotsPerStream; ++k) {
    // A byte copy of the ready-made value: assigning an 80-bit real goes through the x87
    // unit, several times slower, and this runs 16 000 times per START.
    std::memcpy(&positions[k], &bySlot.at(static_cast<std::size_t>(slots[k])), sizeof(long double));
  }
}

// Entries 1..100 of a list that name a slot below 100; the list is ascending and reads 100
// past its count, so this is the number of its vehicles in slots 1 to 99.
int CountInRunWindow(const SlotList& slots, int count) {
  int inWindow = 0;
  for (int k = 1; k <= kRunWindowSlots && k <= count; ++k) {
    if (slots[k] < kRunWindowSlots) ++inWindow;
  }
  return inWindow;
}

}  // namespace

void PresetMovementLists(RunState& state) {
  for (Approach a : kApproaches) {
    for (Movement m : {Movement::Straight, Movement::Right, Movement::Exit, Movement::Space}) {
      SlotList& list = MovementList(state, a, m);
      for (int k = 1; k <= kRunWindowSlots; ++k) list[k] = kPresetSlot;
    }
  }
}

void ComputeStartPositions(RunState& state) {
  for (Approach a : kApproaches) {
    for (Movement m : kVehicleMovements)
      StartPositionsFrom(MovementList(state, a, m), Positions(state, a, m));
    StartPositionsFrom(state.RailList[a], state.RailPos[a]);
  }
}

void ComputeRunWindowCounts(RunState& state) {
  for (Approach a : kApproaches) {
    state.WindowStraightCount[a] = CountInRunWindow(state.StraightList[a], state.StraightCount[a]);
    state.WindowRightCount[a] = CountInRunWindow(state.RightList[a], state.RightCount[a]);
    state.WindowExitCount[a] = CountInRunWindow(state.ExitList[a], state.ExitCount[a]);
    state.WindowSpaceCount[a] =
        kRunWindowSlots - state.WindowStraightCount[a] - state.WindowRightCount[a] - state.WindowExitCount[a];
  }
}

// Gives each of the first 100 straight vehicles of a the first entry of the merging
// approach's rail list that lies at most four slots ahead of it (or anywhere behind it),
// searching on from one past the entry the previous vehicle took. A vehicle that finds none
// in 101 tries keeps the last difference computed, 100 or more, and the next search restarts
// at entry k + 1. The search may read rail entries beyond the filled part of the list; those
// hold what earlier runs left there, and that is part of the behaviour.
void AssignCatchUps(RunState& state, Approach a) {
  const PositionTable& rail = state.RailPos[MergingApproach(a)];
  const long double limit = state.CatchUpLimit;
  std::fill_n(state.RailSkip.begin(), kRunWindowSlots + 1, 0);

  for (int k = 1; k <= kRunWindowSlots; ++k) {
    long double& catchUp = state.CatchUp[a][k];
    for (int j = 0; j <= kCatchUpSearchSteps; ++j) {
      const int i = state.RailSkip[k - 1] + k + j;
      catchUp = rail[i] - state.StraightPos[a][k];
      if (catchUp < limit) {
        state.RailSkip[k] = state.RailSkip[k - 1] + j;
        break;
      }
    }
  }
}

void PrepareRun(RunState& state, const MixSet& mixes, WindowPort* window, const Clock& clock,
                std::optional<std::uint32_t> seed) {
  state.VehicleColour = kVehicleColours;
  state.CatchUpLimit = kCatchUpLimit;
  state.Surface.reset();  // release the old picture before the new one is made
  if (window) state.Surface = window->MakeFreshSurface();
  if (window) window->FocusStopButton();
  state.StopRequested = false;

  PresetMovementLists(state);
  GenerateStreams(state, mixes, seed.value_or(SeedFromClock(clock)));
  ComputeStartPositions(state);
  ComputeRunWindowCounts(state);
  for (Approach a : kApproaches) AssignCatchUps(state, a);

  state.LastFrameTime = clock.LocalMsOfDay();
  state.FrameNumber = 1;
}
