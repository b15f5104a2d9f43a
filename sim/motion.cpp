#include "sim/motion.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;

void AdvanceStraightVehicles(RunState& state, Approach a) {
  PositionTable& positions = state.StraightPos[a];
  for (int k = 1; k <= kMovedVehicles; ++k) {
    const long double p = positions[k];
    long double step = kBaseStep;
    if (p > kZoneStart && p <= kZoneEnd) {
      step = CatchUpSpeed(state.CatchUp[a][k], state.FrameNumber - state.EntryFrame[a][k]);
    }
    positions[k] = p + step;
  }
}

void AdvanceAtBaseStep(PositionTable& positions) {
  for (int k = 1; k <= kMovedVehicles; ++k) positions[k] += kBaseStep;
}

}  // namespace

long double CatchUpSpeed(long double catchUp, int framesInZone) {
  const long double period = kZoneLength - catchUp;
  const long double amplitude = (catchUp + kMergeLead) / period;
  const long double angle = framesInZone * kTwoPi / period;
  return kBaseStep - (std::cos(angle) - 1.0L) * amplitude;
}

void NoteZoneEntries(RunState& state) {
  for (Approach a : kApproaches) {
    for (int k = 1; k <= kMovedVehicles; ++k) {
      if (state.StraightPos[a][k] == kZoneStart) state.EntryFrame[a][k] = state.FrameNumber;
    }
  }
}

void AdvanceVehicles(RunState& state) {
  for (Approach a : kApproaches) {
    AdvanceStraightVehicles(state, a);
    AdvanceAtBaseStep(state.RightPos[a]);
    AdvanceAtBaseStep(state.ExitPos[a]);
  }
}
