#pragma once

#include <array>

#include "geometry/approach.h"
#include "sim/run_state.h"

// The lane each approach's straight vehicles leave the crossing on, in approach order:
// W goes right, S up, E left and N down.
enum class OutgoingDirection { Right, Up, Left, Down };

inline constexpr std::array<OutgoingDirection, kApproachCount> kDirections{
    OutgoingDirection::Right, OutgoingDirection::Up, OutgoingDirection::Left, OutgoingDirection::Down};

constexpr OutgoingDirection DirectionOf(Approach a) { return static_cast<OutgoingDirection>(IndexOf(a)); }

// The lanes an approach's figures are read from: the one its straight vehicles leave on, and
// the one its right-turners merge into, that of the approach whose merging stream it is.
constexpr OutgoingDirection StraightLaneOf(Approach a) { return DirectionOf(a); }
constexpr OutgoingDirection JoinedLaneOf(Approach a) {
  for (Approach b : kApproaches) {
    if (MergingApproach(b) == a) return DirectionOf(b);
  }
  return DirectionOf(a);
}

// "right", "up", "left" or "down".
constexpr const char* DirectionName(OutgoingDirection d) {
  constexpr const char* kNames[] = {"right", "up", "left", "down"};
  return kNames[static_cast<int>(d)];
}

// The figures the results show, all whole numbers and all following from the set-up alone,
// so they are the same however far the animation got.
struct ResultFigures {
  PerApproach<int> StraightInWindow, RightInWindow, ExitInWindow, SpacesInWindow;
  PerApproach<int> Capacity;  // vehicles per hour: 36 for every vehicle in the run window
  // Slots of each outgoing lane's run window that neither its straight vehicles nor the
  // merging right-turners fill; negative when the two together exceed 100.
  std::array<int, kApproachCount> AccessSpaces{};

  int AccessSpacesGoing(OutgoingDirection d) const { return AccessSpaces[static_cast<int>(d)]; }
};

// The run window's spaces: what its counted vehicles leave of its 100 slots. The vehicles are
// counted over the first 99 slots, so slot 100 is a space here whatever it holds.
constexpr int SpacesOf(int straight, int right, int exit) {
  return kRunWindowSlots - straight - right - exit;
}

// The figures of a run, from the run-window counts as the set-up computed them.
ResultFigures ComputeResultFigures(const RunState& state);

// The same from the four run-window counts of every approach.
ResultFigures ResultFiguresOf(const PerApproach<int>& straight, const PerApproach<int>& right,
                              const PerApproach<int>& exit, const PerApproach<int>& spaces);
