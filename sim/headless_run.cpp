#include "sim/headless_run.h"

#include "sim/frame_progress.h"
#include "sim/motion.h"
#include "sim/run_setup.h"

void PlayRunHeadless(RunState& state, std::optional<int> stopAtFrame) {
  // Nothing reads the right-turners and exits before the run ends, so their motion steps
  // are taken together at the end, with the same result as one per frame.
  int motionSteps = 0;
  while (state.FrameNumber <= kFrameCount) {
    const int frame = state.FrameNumber;
    state.ProgressPercent = ProgressPercentOfFrame(frame);
    NoteZoneEntries(state);
    if (stopAtFrame == frame) state.StopRequested = true;
    if (state.StopRequested) break;
    AdvanceStraightVehicles(state);
    ++motionSteps;
    state.FrameNumber = frame + 1;
  }
  AdvanceTurningAndExitingVehicles(state, motionSteps);
}

std::unique_ptr<RunState> PlaySeededRun(const MixSet& mixes, std::uint32_t seed, const Clock& clock,
                                        std::optional<int> stopAtFrame) {
  auto state = std::make_unique<RunState>();
  PrepareRun(*state, mixes, nullptr, clock, seed);
  PlayRunHeadless(*state, stopAtFrame);
  return state;
}
