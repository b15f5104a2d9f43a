/*
 * Looks up which colour, slot list or position table of the run's record belongs to an approach
 * and a movement.
 */
#include "sim/run_state.h"

#include <cassert>
#include <utility>

Rgb VehicleColourOf(const VehicleColourTable& table, Approach a, Movement m) {
  assert(m != Movement::Space && "spaces carry no vehicle and have no colour");
  // Exit is settled before the switch, so each approach only has to choose between its straight
  // and its right-turning colour.
  if (m == Movement::Exit) return table.Black;
  const bool straight = m == Movement::Straight;
  switch (a) {
    case Approach::W: return straight ? table.Green : table.Blue;
    case Approach::S: return straight ? table.Red : table.Yellow;
    case Approach::E: return straight ? table.BlueGreen : table.LightBlue;
    case Approach::N: return straight ? table.Pink : table.Orange;
  }
  return table.Black;
}

const SlotList& MovementList(const RunState& state, Approach a, Movement m) {
  switch (m) {
    case Movement::Straight: return state.StraightList[a];
    case Movement::Right: return state.RightList[a];
    case Movement::Exit: return state.ExitList[a];
    case Movement::Space: return state.SpaceList[a];
  }
  return state.SpaceList[a];
}

SlotList& MovementList(RunState& state, Approach a, Movement m) {
  // as_const selects the const overload; without it this call would pick itself again and never
  // return. The cast takes back only the const added here, since the caller's state is mutable.
  return const_cast<SlotList&>(MovementList(std::as_const(state), a, m));
}

const PositionTable& Positions(const RunState& state, Approach a, Movement m) {
  assert(m != Movement::Space && "spaces have no positions");
  switch (m) {
    case Movement::Straight: return state.StraightPos[a];
    case Movement::Right: return state.RightPos[a];
    // Exit is reached through default, so every path returns a table.
    default: return state.ExitPos[a];
  }
}

PositionTable& Positions(RunState& state, Approach a, Movement m) {
  return const_cast<PositionTable&>(Positions(std::as_const(state), a, m));
}
