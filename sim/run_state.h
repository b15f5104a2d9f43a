#pragma once

#include <array>
#include <memory>

#include "geometry/approach.h"
#include "platform/colour.h"
#include "platform/drawing_surface.h"
#include "sim/one_based_table.h"

// Capacities of the run's tables. Each is the declared size; the comments say which part of
// a table matters.
inline constexpr int kSlotsPerStream = 1000;    // slots drawn per approach at every START
inline constexpr int kRunWindowSlots = 100;     // slots a full run brings into the picture
inline constexpr int kCountedSlots = 99;        // the run window's first slots, whose vehicles are counted
inline constexpr int kMovedVehicles = 100;      // leading entries of each list that move and show
inline constexpr int kPositionCapacity = 1200;  // the catch-up search reads up to entry 1101
inline constexpr int kRailSkipLast = 1000;      // RailSkip runs 0..1000; 0..100 are used

// Slot numbers of one movement, ascending from entry 1.
using SlotList = OneBasedTable<int, kSlotsPerStream>;
// Positions in path steps, as 80-bit extended reals.
using PositionTable = OneBasedTable<long double, kPositionCapacity>;
using CatchUpTable = OneBasedTable<long double, kSlotsPerStream>;
using EntryFrameTable = OneBasedTable<int, kPositionCapacity>;

// The nine vehicle colours. All black until the first START fills them in.
struct VehicleColourTable {
  Rgb Green, Blue, Red, Yellow, Black, BlueGreen, LightBlue, Pink, Orange;
};

inline constexpr VehicleColourTable kVehicleColours{
    .Green = {0, 255, 0},
    .Blue = {0, 0, 255},
    .Red = {255, 0, 0},
    .Yellow = {255, 255, 0},
    .Black = {0, 0, 0},
    .BlueGreen = {0, 127, 127},
    .LightBlue = {0, 255, 255},
    .Pink = {255, 0, 255},
    .Orange = {255, 127, 0},
};

// The colour of approach a's vehicles of movement m (Exit vehicles are black everywhere).
Rgb VehicleColourOf(const VehicleColourTable& table, Approach a, Movement m);

// Everything a run works on, in one record that lives as long as the program.
//
// A value-initialised RunState is the zero state of program start: every number 0, every
// flag false, no surface. START re-derives most of it; what it does not touch survives from
// one run to the next on purpose: FrameDelay, list entries beyond those a run fills,
// EntryFrame and CatchUp entries 101 and above. The catch-up search reads some of those
// left-over rail entries, so a run can depend on the one before it.
struct RunState {
  // Streams, one set per approach: slot numbers per movement, and the rail list of every
  // slot that is not a right-turning vehicle.
  PerApproach<SlotList> StraightList, RightList, ExitList, SpaceList, RailList;
  PerApproach<int> StraightCount, RightCount, ExitCount, SpaceCount;

  // Vehicles of each movement in slots 1..99, and the spaces that make the rest up to 100.
  PerApproach<int> WindowStraightCount, WindowRightCount, WindowExitCount, WindowSpaceCount;

  PerApproach<PositionTable> StraightPos, RightPos, ExitPos, RailPos;
  // Pixels each straight vehicle must gain to pass the merge point in its assigned gap.
  PerApproach<CatchUpTable> CatchUp;
  // The frame in which each straight vehicle stood at the start of its catch-up zone.
  PerApproach<EntryFrameTable> EntryFrame;

  int CatchUpLimit = 0;
  std::array<int, kRailSkipLast + 1> RailSkip{};  // work table of the catch-up search

  int FrameNumber = 0;
  int ProgressPercent = 0;
  int FrameDelay = 0;     // ms the next frame must last
  int LastFrameTime = 0;  // ms since local midnight when the last frame wait ended
  bool StopRequested = false;

  // The one picture everything is drawn on; replaced by every START and every repaint.
  std::unique_ptr<DrawingSurface> Surface;
  VehicleColourTable VehicleColour{};
};

// The slot list and position table of one movement of one approach (no positions for Space).
SlotList& MovementList(RunState& state, Approach a, Movement m);
const SlotList& MovementList(const RunState& state, Approach a, Movement m);
PositionTable& Positions(RunState& state, Approach a, Movement m);
const PositionTable& Positions(const RunState& state, Approach a, Movement m);
