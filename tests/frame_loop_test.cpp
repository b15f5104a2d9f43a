/*
 * Plays whole runs through the frame loop in an offscreen window and checks the pictures, beeps,
 * focus, timing and final state. The fixture paints the empty scene, then Play sets the seed and
 * starts the run, which calls back into the test through the window's onInput and onBlit. Scripted
 * clicks are looked up there by frame number, so the tests file them before Play. The clock is set
 * by hand, which makes the frame times exact.
 */
#include "sim/frame_loop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "control/simulation.h"
#include "platform/manual_clock.h"
#include "platform/qt/offscreen_window.h"
#include "sim/headless_run.h"
#include "tests/pixels.h"
#include "tests/state_hash.h"

namespace {

constexpr Approach W = Approach::W;

// A simulation played in an offscreen window on a fake clock, from a fixed seed: the same
// START a user gives, with input scripted per frame.
class FrameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    clock_.localMs = 1000;
    ShowEmptyScene(*simulation_, window_);
    window_.onInput = [this] {
      // Entries stay in the map once used, so a second Play in the same test meets the same
      // clicks.
      const auto found = inputs_.find(State().FrameNumber);
      if (found != inputs_.end()) found->second();
    };
  }

  // Plays a run whose streams come from `seed` (the fake UTC clock is the seed).
  void Play(std::uint32_t seed = 0, const MixSet& mixes = DefaultMixSet()) {
    clock_.utcMs = static_cast<int>(seed);
    PlayRun(*simulation_, mixes, window_, clock_);
  }

  // Keeps a copy of the picture shown in step 5 of the given frame.
  void CaptureFrame(int frame, QImage& into) {
    window_.onBlit = [this, frame, &into](const QImage& shown) {
      // Only the first picture of the frame is kept: later blits can carry the same frame number,
      // as the results do after a STOP. The hook holds a reference, so `into` has to outlive the
      // run.
      if (simulation_->RunInProgress && State().FrameNumber == frame && into.isNull()) into = shown.copy();
    };
  }

  RunState& State() { return simulation_->State; }

  std::unique_ptr<Simulation> simulation_ = std::make_unique<Simulation>();
  OffscreenWindow window_;
  ManualClock clock_;
  std::map<int, std::function<void()>> inputs_;  // by frame
};

TEST_F(FrameLoopTest, FullRunEndsAt2001WithOneHundredPercentAndABeep) {
  QImage lastFrame;
  CaptureFrame(2000, lastFrame);
  Play();
  // The counter has already stepped past the last frame, 2000, when the loop ends.
  EXPECT_EQ(State().FrameNumber, 2001);
  EXPECT_EQ(State().ProgressPercent, 100);
  EXPECT_EQ(window_.beeps, 1);
  EXPECT_EQ(window_.blits, 1 + 2000 + 2);  // the empty scene, every frame, the results twice
  EXPECT_FALSE(simulation_->RunInProgress);
  EXPECT_EQ(window_.focus, OffscreenWindow::Focus::Stop);

  RasterSurface text;
  text.TextOut(kProgressTextX, kProgressTextY, "PERCENT 100");
  EXPECT_EQ(lastFrame.copy(10, 10, 80, 12), text.Image().copy(10, 10, 80, 12));
}

TEST_F(FrameLoopTest, DrawnRunMovesVehiclesExactlyAsTheHeadlessRun) {
  inputs_[700] = [this] { StopClick(State(), window_); };  // well past the first zone passages
  Play(4242);
  // The last argument stops the headless run in the same frame, so both have made 699 motion
  // steps.
  const auto headless = PlaySeededRun(DefaultMixSet(), 4242, clock_, 700);
  EXPECT_EQ(StateHash().Of(State()), StateHash().Of(*headless));
}

TEST_F(FrameLoopTest, StopInFrame37EndsThereWithItsVehiclesStillShown) {
  inputs_[37] = [this] { StopClick(State(), window_); };
  Play();
  EXPECT_EQ(State().FrameNumber, 37);
  // Slot 1 starts at 0 and gains 1 a frame; STOP in frame 37 takes effect before that frame's
  // motion.
  EXPECT_EQ(State().StraightPos[W][1], 36.0L) << "36 motion steps";
  EXPECT_EQ(PixelAt(window_.Shown(), 38, 402), kVehicleColours.Green) << "slot 1 of W, not erased";
  EXPECT_EQ(window_.beeps, 1);
  EXPECT_EQ(window_.focus, OffscreenWindow::Focus::Start);
  EXPECT_EQ(window_.blits, 1 + 37 + 1 + 2);  // scene, frames, STOP's results, the run's results
}

TEST_F(FrameLoopTest, RepaintDuringTheRunShowsTheSamePictureAtTheNextFrame) {
  QImage undisturbed;
  CaptureFrame(301, undisturbed);
  inputs_[302] = [this] { StopClick(State(), window_); };
  Play(8);

  auto again = std::make_unique<Simulation>();
  // The second run gets a fresh simulation, so nothing left by the first can affect the picture.
  // The hooks reach it through simulation_, and the STOP for frame 302 is still in place.
  std::swap(simulation_, again);
  ShowEmptyScene(*simulation_, window_);
  QImage repainted;
  CaptureFrame(301, repainted);
  // The empty scene wipes the vehicles during frame 300's input, so frame 301 has to bring back
  // the whole picture.
  inputs_[300] = [this] { ShowEmptyScene(*simulation_, window_); };
  Play(8);
  ASSERT_FALSE(repainted.isNull());
  EXPECT_EQ(repainted, undisturbed);
}

TEST_F(FrameLoopTest, StartDuringTheRunStartsNothing) {
  inputs_[300] = [this] { StopClick(State(), window_); };
  Play(77);
  const std::uint64_t undisturbed = StateHash().Of(State());

  MixSet other = DefaultMixSet();
  other[W] = {100, 0, 0};
  // This START comes from inside the running loop. If it were obeyed, W's different mix would show
  // in the hash or a second run would add a beep; the count is reset below because the first run
  // has already beeped.
  inputs_[150] = [this, other] { PlayRun(*simulation_, other, window_, clock_); };
  window_.beeps = 0;
  Play(77);
  EXPECT_EQ(StateHash().Of(State()), undisturbed);
  EXPECT_EQ(window_.beeps, 1);
}

TEST_F(FrameLoopTest, EveryFrameLastsAsLongAsTheSpeedBarSaid) {
  window_.speedBar = 100;
  std::vector<int> frameEnds;
  // This replaces the fixture's hook, so inputs_ is not consulted and STOP has to be given here.
  window_.onInput = [this, &frameEnds] {
    frameEnds.push_back(State().LastFrameTime);
    if (State().FrameNumber == 50) StopClick(State(), window_);
  };
  Play();
  ASSERT_EQ(frameEnds.size(), 50u);
  EXPECT_EQ(frameEnds[0], 1000) << "frame 1 waits as long as the previous run's last frame: 0 at start";
  for (std::size_t i = 1; i < frameEnds.size(); ++i) EXPECT_EQ(frameEnds[i] - frameEnds[i - 1], 100) << i;
}

TEST_F(FrameLoopTest, SpeedBarMovedInFrameTenGovernsTheWaitOfFrameTwelve) {
  std::vector<int> frameEnds;
  window_.onInput = [this, &frameEnds] {
    frameEnds.push_back(State().LastFrameTime);
    // Input comes after the frame's wait, which has by then read the bar for frame 11. Frame 11
    // therefore waits the old delay of 0 and then reads 40, which frame 12 waits.
    if (State().FrameNumber == 10) window_.speedBar = 40;
    if (State().FrameNumber == 14) StopClick(State(), window_);
  };
  Play();
  EXPECT_EQ(frameEnds[10] - frameEnds[9], 0);    // frame 11
  EXPECT_EQ(frameEnds[11] - frameEnds[10], 40);  // frame 12
  EXPECT_EQ(State().FrameDelay, 40) << "carried over to the next run";
}

struct WaitCase {
  const char* what;
  int lastFrameTime, now, frameDelay;
  int expectedLastFrameTime;
};

TEST(WaitForFrameTime, WaitsOutTheFrameDelayAcrossMidnight) {
  // The midnight cases count elapsed time round the end of the day: 10 + 15 = 25 ms uses up a
  // delay of 25, while a delay of 40 leaves 15 to wait, ending at 30.
  const WaitCase cases[] = {
      {"no delay: no wait", 5000, 5000, 0, 5000},
      {"drawing took longer than the delay", 5000, 5200, 100, 5200},
      {"waits the rest of the delay", 5000, 5030, 100, 5100},
      {"10 ms before midnight to 15 after is 25 ms", kDayLengthMs - 10, 15, 25, 15},
      {"and waits on past midnight", kDayLengthMs - 10, 15, 40, 30},
  };
  for (const WaitCase& c : cases) {
    ManualClock clock;
    clock.localMs = c.now;
    OffscreenWindow window;
    window.speedBar = 63;
    RunState state;
    state.LastFrameTime = c.lastFrameTime;
    state.FrameDelay = c.frameDelay;
    WaitForFrameTime(state, window, clock);
    EXPECT_EQ(state.LastFrameTime, c.expectedLastFrameTime) << c.what;
    // The bar is read only after the wait. Read before it, 63 would make the first case end at
    // 5063 instead of 5000.
    EXPECT_EQ(state.FrameDelay, 63) << c.what;
  }
}

}  // namespace
