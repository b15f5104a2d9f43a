/*
 * Checks how the results are drawn and shown, after a run and on STOP. Tests of order and wording
 * draw on a recording surface and compare the list of calls; tests of bars and of the STOP command
 * draw into an offscreen window and look at pixels. Window calls such as blits and beeps are
 * counted by a mock or by that window. The state owns the surface, so it must be given one before
 * it is drawn, and each new drawing here starts on a new one.
 */
#include "results/results_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/simulation.h"
#include "platform/manual_clock.h"
#include "platform/qt/offscreen_window.h"
#include "sim/headless_run.h"
#include "tests/mock_window_port.h"
#include "tests/pixels.h"
#include "tests/recording_surface.h"

namespace {

using testing::Contains;
using testing::InSequence;
using testing::NiceMock;
using testing::Not;
using testing::StartsWith;

constexpr Approach W = Approach::W;

// The results drawn on a recording surface, and the calls they made.
std::vector<std::string> RecordResults(RunState& state, ResultsOccasion occasion, WindowPort& window) {
  auto surface = std::make_unique<RecordingSurface>();
  // The plain pointer is taken before the move, since the state owns the surface afterwards. The
  // calls are returned as a copy, so they outlast the surface when the same state is recorded
  // again.
  RecordingSurface* recorded = surface.get();
  state.Surface = std::move(surface);
  DrawResults(state, occasion, window);
  return recorded->calls;
}

std::vector<std::string> Texts(const std::vector<std::string>& calls) {
  std::vector<std::string> texts;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(texts),
               [](const std::string& c) { return c.starts_with("TextOut"); });
  return texts;
}

// Gives calls.size() when the call is missing, so a caller has to compare with the size to know
// that it was found.
std::size_t IndexOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

TEST(ResultsDisplay, AfterRunPutsTheSceneBetweenChartsAndTextsThenShowsTwiceAndBeeps) {
  const ManualClock clock;
  auto state = PlaySeededRun(DefaultMixSet(), 0, clock);
  NiceMock<MockWindowPort> window;
  {
    // Both blits must come before the beep; a beep between them would fail.
    InSequence order;
    EXPECT_CALL(window, BlitSurface).Times(2);
    EXPECT_CALL(window, Beep()).Times(1);
  }
  const auto calls = RecordResults(*state, ResultsOccasion::AfterRun, window);
  const std::size_t lastChartCall =
      IndexOf(calls, "TextOut 10 50 How much will the pink vok have to catch up with");
  const std::size_t scene = IndexOf(calls, "Rectangle 110 380 232 420");
  const std::size_t texts = IndexOf(calls, "TextOut 50 425 FROM LEFT");
  // The chain of three comparisons also proves that all three calls exist: a missing one would
  // have the index calls.size(), which the last comparison rules out.
  EXPECT_LT(lastChartCall, scene);
  EXPECT_LT(scene, texts);
  EXPECT_LT(texts, calls.size());
}

TEST(ResultsDisplay, OnStopShowsOnceSilentlyWithoutTheScene) {
  const ManualClock clock;
  auto state = PlaySeededRun(DefaultMixSet(), 0, clock, 500);
  NiceMock<MockWindowPort> window;
  EXPECT_CALL(window, BlitSurface).Times(1);
  // A NiceMock lets calls without an expectation pass, so the silence has to be asked for
  // explicitly.
  EXPECT_CALL(window, Beep()).Times(0);
  const auto calls = RecordResults(*state, ResultsOccasion::OnStop, window);
  EXPECT_THAT(calls, Not(Contains("Rectangle 110 380 232 420")));
}

TEST(ResultsDisplay, SameChartsAndTextsAfterTheRunOnStopDuringItAndOnStopAfterIt) {
  const ManualClock clock;
  NiceMock<MockWindowPort> window;
  auto full = PlaySeededRun(DefaultMixSet(), 31, clock);
  // Same mixes and seed as the full run, but stopped. The results must match all the same, so they
  // may depend on how the run was set up but not on how far its vehicles have moved.
  auto stopped = PlaySeededRun(DefaultMixSet(), 31, clock, 912);
  auto afterRun = RecordResults(*full, ResultsOccasion::AfterRun, window);
  const auto duringRun = RecordResults(*stopped, ResultsOccasion::OnStop, window);
  // Draws the finished run a second time, which also shows that the first drawing left its figures
  // unchanged.
  const auto afterTheEnd = RecordResults(*full, ResultsOccasion::OnStop, window);
  // Without the guideway scene (and the pen and brush set for it), all three are the same.
  const std::size_t sceneStart = IndexOf(afterRun, "Rectangle 110 380 232 420") - 2;
  // Cuts 90 calls: the pen and the brush just before the first rectangle, then the 88 calls of the
  // scene from that rectangle on. If the scene gains or loses a call, the 88 must change with it.
  afterRun.erase(afterRun.begin() + static_cast<long>(sceneStart),
                 afterRun.begin() + static_cast<long>(sceneStart) + 2 + 88);
  EXPECT_EQ(afterRun, duringRun);
  EXPECT_EQ(afterTheEnd, duringRun);
}

TEST(ResultsDisplay, StopBeforeAnyStartDrawsOnlyTextsAndLinesWithTheZeroStateFigures) {
  RunState state;
  NiceMock<MockWindowPort> window;
  const auto calls = RecordResults(state, ResultsOccasion::OnStop, window);
  EXPECT_THAT(calls, Not(Contains(StartsWith("Ellipse"))));
  EXPECT_THAT(calls, Not(Contains(StartsWith("Rectangle"))));
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("LineTo"); }),
      12)
      << "a base line and two reference lines per chart";
  EXPECT_THAT(calls, Contains("Brush 0 0 0")) << "the colour table is still all black";
  const auto texts = Texts(calls);
  // Samples from the text blocks, the access spaces and the chart captions. The comparison is
  // exact, so position and spelling must be just as they are drawn.
  for (const char* expected :
       {"TextOut 50 445 Number of green = 0", "TextOut 50 505 Number of spaces = 0",
        "TextOut 50 525 CAPACITY = 3600 vok per hour", "TextOut 450 265 Number of bluegreen = 0",
        "TextOut 50 325 Number of spaces = 0", "TextOut 450 365 No. of access spaces going leftt = 100",
        "TextOut 50 365 No. of access spaces going down = 100",
        "TextOut 430 560 The distribution along the up/down rail",
        "TextOut 10 210 The distribution of spaces for merging vehicles"}) {
    EXPECT_THAT(texts, Contains(expected));
  }
  // 40 texts: three for each of the four charts, six for each approach and four for the access
  // spaces.
  EXPECT_EQ(texts.size(), 4u * 3 + 4u * 6 + 4u);
}

// A W chart of three straight vehicles with the given slots and catch-ups.
std::unique_ptr<RunState> WesternChart(const int (&slotNumbers)[3], const int (&catchUps)[3]) {
  // Fills only what the drawing of W's chart needs. The lists count from 1, hence i - 1 for the
  // arrays passed in. The other approaches keep their zero counts.
  auto state = std::make_unique<RunState>();
  state->VehicleColour = kVehicleColours;
  state->CatchUpLimit = 100;
  state->WindowStraightCount[W] = 3;
  for (int i = 1; i <= 3; ++i) {
    state->StraightList[W][i] = slotNumbers[i - 1];
    state->CatchUp[W][i] = catchUps[i - 1];
  }
  return state;
}

TEST(ResultsDisplay, MarksPastTheChartsEndAreMovedOffTheSurfaceButTheirLinesStay) {
  auto state = WesternChart({10, 92, 95}, {40, 0, -40});
  NiceMock<MockWindowPort> window;
  const auto calls = RecordResults(*state, ResultsOccasion::OnStop, window);
  EXPECT_THAT(calls, Contains("Ellipse 368 577 374 583"));    // slot 92: x 368, shown
  EXPECT_THAT(calls, Contains("Ellipse 1000 577 1006 583"));  // slot 95: x 380 > 370, hidden
  // From x = 4 w + 2 to the slot w - C / 20 of the assigned gap.
  EXPECT_THAT(calls, Contains("MoveTo 42 580"));
  // Slot 10 with a catch-up of 40 is assigned slot 10 - 40 / 20 = 8, and 4 × 8 + 2 = 34.
  EXPECT_THAT(calls, Contains("LineTo 34 630"));
  EXPECT_THAT(calls, Contains("MoveTo 382 580"));
  // Slot 95 with -40 is assigned slot 97, at 4 × 97 + 2 = 390. The line is drawn although the mark
  // at its start is hidden.
  EXPECT_THAT(calls, Contains("LineTo 390 630"));
}

TEST(ResultsDisplay, BarsRiseByAFifthOfTheCatchUpAndHangWhenItIsNegative) {
  auto state = WesternChart({10, 20, 30}, {80, 0, -40});
  OffscreenWindow window;
  state->Surface = window.MakeFreshSurface();
  DrawResults(*state, ResultsOccasion::OnStop, window);
  const QImage& image = window.Shown();
  const Rgb green = kVehicleColours.Green;
  // Bar 1, x 15..19: 80 / 5 = 16 pixels above the base line at 700.
  EXPECT_EQ(PixelAt(image, 17, 684), kBlackPixel);
  EXPECT_EQ(PixelAt(image, 17, 690), green);
  EXPECT_EQ(PixelAt(image, 17, 683), kSilver);
  // Bar 2, x 20..24: no height, nothing above or below the base line.
  EXPECT_EQ(CountPixels(image, 20, 681, 25, 700, green), 0);
  EXPECT_EQ(CountPixels(image, 20, 701, 25, 720, green), 0);
  // Bar 3, x 25..29: -40 / 5 hangs 8 pixels, y 700..707.
  EXPECT_EQ(PixelAt(image, 27, 704), green);
  EXPECT_EQ(PixelAt(image, 27, 707), kBlackPixel);
  EXPECT_EQ(PixelAt(image, 27, 708), kSilver);
  // Reference lines 20 pixels above and below the base line.
  EXPECT_EQ(PixelAt(image, 200, 680), kBlackPixel);
  EXPECT_EQ(PixelAt(image, 200, 720), kBlackPixel);
  EXPECT_EQ(window.beeps, 0);
}

TEST(StopCommand, RequestsTheStopFocusesStartAndShowsTheResultsAtOnce) {
  RunState state;
  OffscreenWindow window;
  state.Surface = window.MakeFreshSurface();
  StopClick(state, window);
  // The request is only a flag in the state; the results are shown within the same click, without
  // waiting for a run to notice it.
  EXPECT_TRUE(state.StopRequested);
  EXPECT_EQ(window.focus, OffscreenWindow::Focus::Start);
  EXPECT_EQ(window.blits, 1);
  EXPECT_EQ(window.beeps, 0);
  // Some pixels are no longer background, so the surface that was shown had really been drawn on.
  EXPECT_LT(CountPixels(window.Shown(), 0, 0, 800, 800, kSilver), 800 * 800);
}

}  // namespace
