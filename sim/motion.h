#pragma once

#include "sim/run_state.h"

// The catch-up zone of every straight path: a straight vehicle above ZoneStart and not
// above ZoneEnd moves at its catch-up speed, every other vehicle at one step per frame.
inline constexpr long double kZoneStart = 218.0L;
inline constexpr long double kZoneEnd = 582.0L;
inline constexpr long double kZoneLength = kZoneEnd - kZoneStart;
// Past its turn a right path at step q runs level with the joined straight path at q + 33,
// so a straight vehicle aims 33 steps ahead of the gap it was given.
inline constexpr long double kMergeLead = 33.0L;
inline constexpr long double kBaseStep = 1.0L;

// The step of a straight vehicle t frames after it stood at ZoneStart, with catch-up c:
// one period of 1 + A (1 - cos(2 pi t / P)), P = 364 - c, A = (c + 33) / P, which over a whole
// period gains exactly c + 33 steps. Computed in extended precision in this order.
long double CatchUpSpeed(long double catchUp, int framesInZone);

// Records the current frame for every straight vehicle standing exactly at ZoneStart.
void NoteZoneEntries(RunState& state);

// Moves vehicles 1..100 of every list on by one frame.
void AdvanceVehicles(RunState& state);

// The two halves of AdvanceVehicles. Right-turning and exiting vehicles always move one step
// per frame and stand on whole steps, so `frames` motion steps of theirs are one exact
// addition; a headless run that draws nothing in between moves them once at its end.
void AdvanceStraightVehicles(RunState& state);
void AdvanceTurningAndExitingVehicles(RunState& state, int frames);
