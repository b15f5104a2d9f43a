#include "results/result_figures.h"

namespace {

// Each vehicle counted in the 100-slot run window stands for 36 vehicles per hour, so a
// window full of vehicles would be 3600.
constexpr int kVehiclesPerHourPerSlot = 36;

}  // namespace

ResultFigures ComputeResultFigures(const RunState& state) {
  return ResultFiguresOf(state.WindowStraightCount, state.WindowRightCount, state.WindowExitCount,
                         state.WindowSpaceCount);
}

ResultFigures ResultFiguresOf(const PerApproach<int>& straight, const PerApproach<int>& right,
                              const PerApproach<int>& exit, const PerApproach<int>& spaces) {
  ResultFigures figures;
  for (Approach a : kApproaches) {
    figures.StraightInWindow[a] = straight[a];
    figures.RightInWindow[a] = right[a];
    figures.ExitInWindow[a] = exit[a];
    figures.SpacesInWindow[a] = spaces[a];
    figures.Capacity[a] = (kRunWindowSlots - spaces[a]) * kVehiclesPerHourPerSlot;
  }
  for (Approach a : kApproaches) {
    figures.AccessSpaces[static_cast<int>(DirectionOf(a))] =
        kRunWindowSlots - straight[a] - right[MergingApproach(a)];
  }
  return figures;
}
