#include "sim/motion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "sim/catch_up_speed_memo.h"

namespace {

constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;

// One memo per thread: runs on different threads never share it.
thread_local CatchUpSpeedMemo speedMemo;

// The encoding of a value computed to equal ZoneStart is unique (normalised, positive), so
// comparing its significant bytes is the same test as p == 218.0, without loading 400
// extended reals into the x87 unit every frame. Those are the first ten of an x87 80-bit
// real (the rest is padding), and all sixteen of the IEEE 128-bit real WebAssembly has.
constexpr bool kX87Extended = std::numeric_limits<long double>::digits == 64;
static_assert(kX87Extended || std::numeric_limits<long double>::digits == 113,
              "positions are x87 80-bit or IEEE 128-bit reals");
constexpr std::size_t kExtendedBytes = kX87Extended ? 10 : sizeof(long double);

bool StandsAtZoneStart(const long double& position) {
  static const long double zoneStart = kZoneStart;
  return std::memcmp(&position, &zoneStart, kExtendedBytes) == 0;
}

void AdvanceStraightVehiclesOf(RunState& state, Approach a) {
  PositionTable& positions = state.StraightPos[a];
  for (int k = 1; k <= kMovedVehicles; ++k) {
    const long double p = positions[k];
    long double step = kBaseStep;
    if (p > kZoneStart && p <= kZoneEnd) {
      step = speedMemo.Speed(state.CatchUp[a][k], state.FrameNumber - state.EntryFrame[a][k]);
    }
    positions[k] = p + step;
  }
}

// Positions here are whole numbers far below 2^63, so adding `frames` at once is exact and
// equal to adding 1.0 that many times.
void AdvanceAtBaseStep(PositionTable& positions, int frames) {
  const long double distance = frames * kBaseStep;
  for (int k = 1; k <= kMovedVehicles; ++k) positions[k] += distance;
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
      if (StandsAtZoneStart(state.StraightPos[a][k])) state.EntryFrame[a][k] = state.FrameNumber;
    }
  }
}

void AdvanceStraightVehicles(RunState& state) {
  for (Approach a : kApproaches) AdvanceStraightVehiclesOf(state, a);
}

void AdvanceTurningAndExitingVehicles(RunState& state, int frames) {
  for (Approach a : kApproaches) {
    AdvanceAtBaseStep(state.RightPos[a], frames);
    AdvanceAtBaseStep(state.ExitPos[a], frames);
  }
}

void AdvanceVehicles(RunState& state) {
  AdvanceStraightVehicles(state);
  AdvanceTurningAndExitingVehicles(state, 1);
}
