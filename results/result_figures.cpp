#include "results/result_figures.h"

namespace {

// Each vehicle counted in the 100-slot run window stands for 36 vehicles per hour, so a
// window full of vehicles would be 3600.
constexpr int kVehiclesPerHourPerSlot = 36;

}  // namespace

ResultFigures ComputeResultFigures(const RunState& state) {
  ResultFigures figures;
  for (Approach a : kApproaches) {
    figures.StraightInWindow[a] = state.WindowStraightCount[a];
    figures.RightInWindow[a] = state.WindowRightCount[a];
    figures.ExitInWindow[a] = state.WindowExitCount[a];
    figures.SpacesInWindow[a] = state.WindowSpaceCount[a];
    figures.Capacity[a] = (kRunWindowSlots - state.WindowSpaceCount[a]) * kVehiclesPerHourPerSlot;
  }
  for (Approach a : kApproaches) {
    figures.AccessSpaces[static_cast<int>(DirectionOf(a))] =
        kRunWindowSlots - state.WindowStraightCount[a] - state.WindowRightCount[MergingApproach(a)];
  }
  return figures;
}
