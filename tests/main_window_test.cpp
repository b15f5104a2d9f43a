/*
 * Drives the real main window through WindowDriver and compares what it shows with references made
 * without it: the editor model, a scene or run drawn off the window, a replayed command, or a
 * state hash. Every test has its own driver and so its own form, at the default mixes. Run tests
 * set the scroll bar to 0 and register an action with AtFrame before calling Start, because Start
 * returns only when the run is over. Such actions therefore execute inside the run, and the checks
 * after Start see its final state.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>

#include "app/surface_view.h"
#include "control/mix_editor.h"
#include "geometry/guideway_scene.h"
#include "media/run_picture.h"
#include "platform/qt/raster_surface.h"
#include "results/result_figures.h"
#include "sim/headless_run.h"
#include "tests/state_hash.h"
#include "tests/tool_runner.h"
#include "tests/window_driver.h"

namespace {

constexpr Approach W = Approach::W;

// The widgets of one approach as plain pointers into the form, which must outlive them. Pointers
// to these members let one table of steps serve all four approaches.
struct Controls {
  TSpinEdit* strt;
  TSpinEdit* right;
  TSpinEdit* exit;
  QLineEdit* nul;
};

// Maps an approach to its widgets, whose names carry colours for the spin edits. N leaves the
// switch by break and is returned below, so every path returns a value without a default case.
Controls ControlsOf(const TForm1& form, Approach a) {
  switch (a) {
    case Approach::W: return {form.GreenSpinEdit, form.BlueSpinEdit, form.WBlackSpinEdit, form.WNulEdit};
    case Approach::S: return {form.RedSpinEdit, form.YellowSpinEdit, form.SBlackSpinEdit, form.SNulEdit};
    case Approach::E:
      return {form.BlueGreenSpinEdit, form.LightBlueSpinEdit, form.EBlackSpinEdit, form.ENulEdit};
    case Approach::N: break;
  }
  return {form.PinkSpinEdit, form.OrangeSpinEdit, form.NBlackSpinEdit, form.NNulEdit};
}

// Values of one editor as the user reads them: Straight, Right, Exit and the Space text.
using Shown = std::tuple<int, int, int, std::string>;

// The Space share is kept as the text shown, so a wrong format fails as well as a wrong number.
Shown Read(const Controls& c) {
  return {c.strt->Value(), c.right->Value(), c.exit->Value(), c.nul->text().toStdString()};
}

// The editors look as the window always has: top to bottom E, N, S, W, each row captioned
// Strt, Right and Exit, each box in its colour with its digits in theirs, Exit black in all.
TEST(MainWindow, EditorsKeepTheirOrderCaptionsAndColours) {
  WindowDriver driver;
  const TForm1& form = *driver.form;
  const QColor white(255, 255, 255), black(0, 0, 0);
  struct Box {
    QColor box, digits;
  };
  // The order of the rows matters: the loop below requires each editor to stand lower than the one
  // listed before it.
  const std::pair<Approach, std::array<Box, 3>> expected[] = {
      {Approach::E, {{{{0, 128, 128}, white}, {{0, 255, 255}, black}, {black, white}}}},
      {Approach::N, {{{{255, 0, 255}, white}, {{128, 0, 0}, white}, {black, white}}}},
      {Approach::S, {{{{255, 0, 0}, white}, {{255, 255, 0}, black}, {black, white}}}},
      {Approach::W, {{{{0, 128, 0}, white}, {{0, 0, 255}, white}, {black, white}}}},
  };
  const QString captions[] = {"Strt", "Right", "Exit"};
  const QImage window = driver.form->grab().toImage();
  // Lies above any row inside the window, so the first editor passes the order check even at y 0.
  int above = -1;
  for (const auto& [approach, boxes] : expected) {
    const Controls c = ControlsOf(form, approach);
    EXPECT_GT(c.strt->y(), above) << "editor " << ApproachLetter(approach) << " is not below the one before";
    above = c.strt->y();
    TSpinEdit* edits[] = {c.strt, c.right, c.exit};
    for (int i = 0; i < 3; ++i) {
      TSpinEdit& edit = *edits[i];
      const std::string name = edit.objectName().toStdString();
      // Left of the arrows, as the window shows it: mostly the box's colour, and the digits'
      // where they are drawn.
      const QImage shown = window.copy(edit.geometry().adjusted(0, 0, -13, 0));
      // Counts the pixels of each colour in the box. The background covers the largest area, so
      // the most frequent colour is the box's, while the digits need only one pixel of their exact
      // colour, since smoothed edges may be blends.
      std::map<QRgb, int> count;
      for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) ++count[shown.pixel(x, y)];
      }
      const auto most = std::max_element(count.begin(), count.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
      EXPECT_EQ(QColor(most->first), boxes[i].box) << name;
      EXPECT_TRUE(count.count(boxes[i].digits.rgb())) << name << ": no digit in its colour";
      QString caption;
      // Captions are found by position: a label left of the box whose top is 8 pixels below the
      // box's top. Labels further left on the same row match too, so the result depends on the
      // last match found; with no match the caption stays empty and the check fails.
      for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->x() < edit.x() && label->y() == edit.y() + 8) caption = label->text();
      }
      EXPECT_EQ(caption, captions[i]) << name;
    }
  }
}

TEST(MainWindow, StartsWithTheDefaultMixesAndOnlyStraightEnabled) {
  WindowDriver driver;
  const TForm1& form = *driver.form;
  EXPECT_EQ(form.windowTitle(), "VOK_SIM_2001");
  EXPECT_EQ(form.Start->text(), "START");
  EXPECT_EQ(form.Stop->text(), "STOP");
  EXPECT_EQ(form.ScrollBar1->value(), 50);
  EXPECT_EQ(form.ScrollBar1->minimum(), 0);
  EXPECT_EQ(form.ScrollBar1->maximum(), 100);
  for (Approach a : kApproaches) {
    const Controls c = ControlsOf(form, a);
    // Space is what the three shares leave of 100: 100 - 40 - 30 - 20 = 10.
    EXPECT_EQ(Read(c), (Shown{40, 30, 20, "10"})) << ApproachLetter(a);
    EXPECT_TRUE(c.strt->isEnabled());
    EXPECT_FALSE(c.right->isEnabled());
    EXPECT_FALSE(c.exit->isEnabled());
    EXPECT_FALSE(c.nul->isEnabled());
  }
  // The picture begins right of the editors: GreenSpinEdit, 41 wide from x 48, ends at pixel 88,
  // before x 100.
  EXPECT_EQ(form.PictureArea()->geometry(), QRect(100, 0, 800, 800));
  EXPECT_EQ(form.GreenSpinEdit->geometry(), QRect(48, 488, 41, 30));
  EXPECT_EQ(form.ENulEdit->geometry(), QRect(64, 176, 25, 28));
}

// The reference for a window without a run: the same scene drawn on a surface of its own, so
// comparing it with the window doesn't depend on the window's painting.
QImage EmptyScene() {
  RasterSurface scene;
  DrawGuidewayScene(scene);
  return scene.Image();
}

TEST(MainWindow, ItsFrameStandsAtItsPlaceWhenNotMaximised) {
  WindowDriver driver;
  driver.form->showMaximized();
  driver.form->showNormal();
  QApplication::processEvents();
  // frameGeometry includes the title bar and borders, unlike geometry, so these numbers are the
  // outer place and size of the window.
  EXPECT_EQ(driver.form->frameGeometry(), QRect(34, 105, 1265, 900));
}

TEST(MainWindow, ShowsTheEmptySceneFromTheStart) {
  WindowDriver driver;
  EXPECT_EQ(driver.form->ShownPicture(), EmptyScene());
}

// The editors' rules are tested on the window-free model (mix_editor_model_test); here each
// approach's controls are checked to be wired to them: every arrow, by mouse and by key, of
// each of its three spin edits leaves the window's editor as the model, and no other editor
// changes.
class MixEditorWiring : public testing::TestWithParam<Approach> {
 protected:
  using Action = void (WindowDriver::*)(TSpinEdit*);
  // One arrow action described twice: the widget and driver method for the window, the model's
  // field and direction for the model. Both halves must name the same share and direction, or the
  // comparison fails for a fault of the table.
  struct Step {
    TSpinEdit* Controls::*edit;
    Action action;
    SpinEditValue MixEditorModel::*modelEdit;
    bool up;
  };

  // Compares limits and enabled states besides the values, because a wrong limit would otherwise
  // stay hidden until a later step ran into it.
  void ExpectSameAsTheModel(const char* what) {
    EXPECT_EQ(Read(c_), (Shown{model_.Strt.Value(), model_.Right.Value(), model_.Exit.Value(), model_.Nul}))
        << what;
    for (auto [edit, modelEdit] :
         {std::pair{c_.strt, &model_.Strt}, {c_.right, &model_.Right}, {c_.exit, &model_.Exit}}) {
      EXPECT_EQ(edit->isEnabled(), modelEdit->Enabled()) << what;
      EXPECT_EQ(edit->MaxValue, modelEdit->MaxValue) << what;
    }
  }

  // Must stay declared before c_, whose initialiser reads the form; members are initialised in the
  // order of declaration.
  WindowDriver driver_;
  Controls c_ = ControlsOf(*driver_.form, GetParam());
  MixEditorModel model_;
};

TEST_P(MixEditorWiring, EveryArrowOfTheApproachActsAsTheModelDoes) {
  // Strt comes first because Right and Exit are disabled until Straight changes. Ups and downs of
  // Strt balance, two each, so every round brings Straight back to 40.
  const Step steps[] = {
      {&Controls::strt, &WindowDriver::ClickUp, &MixEditorModel::Strt, true},
      {&Controls::strt, &WindowDriver::KeyUp, &MixEditorModel::Strt, true},
      {&Controls::right, &WindowDriver::ClickUp, &MixEditorModel::Right, true},
      {&Controls::exit, &WindowDriver::KeyUp, &MixEditorModel::Exit, true},
      {&Controls::exit, &WindowDriver::ClickDown, &MixEditorModel::Exit, false},
      {&Controls::right, &WindowDriver::KeyDown, &MixEditorModel::Right, false},
      {&Controls::strt, &WindowDriver::ClickDown, &MixEditorModel::Strt, false},
      {&Controls::strt, &WindowDriver::KeyDown, &MixEditorModel::Strt, false},
  };
  // Later rounds start with Right and Exit already enabled, a state the first round can't start
  // from.
  for (int round = 0; round < 3; ++round) {
    for (const Step& step : steps) {
      (driver_.*step.action)(c_.*step.edit);
      step.up ? (model_.*step.modelEdit).StepUp() : (model_.*step.modelEdit).StepDown();
      ExpectSameAsTheModel(step.up ? "up" : "down");
    }
  }
  for (Approach other : kApproaches) {
    if (other == GetParam()) continue;
    EXPECT_EQ(Read(ControlsOf(*driver_.form, other)), (Shown{40, 30, 20, "10"}));
  }
}

TEST_P(MixEditorWiring, ArrowsDoNothingWhereTheModelsDoNothing) {
  // From the default 40, 60 clicks bring Straight to exactly 100, which leaves nothing for Right
  // and Exit.
  for (int i = 0; i < 60; ++i) {
    driver_.ClickUp(c_.strt);
    model_.Strt.StepUp();
  }
  for (Action action :
       {&WindowDriver::ClickUp, &WindowDriver::KeyUp, &WindowDriver::ClickDown, &WindowDriver::KeyDown}) {
    (driver_.*action)(c_.right);  // Straight 100: Right's limits meet, its arrows do nothing
    ExpectSameAsTheModel("Right at Straight 100");
  }
  EXPECT_EQ(driver_.form->MixesOfTheEditors()[GetParam()], (MovementMix{100, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(EveryApproach, MixEditorWiring, testing::ValuesIn(kApproaches),
                         [](const testing::TestParamInfo<Approach>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // approach's letter serves as the suffix.
                           return std::string(1, ApproachLetter(info.param));
                         });

// Base of the tests that play runs; each test gets a new fixture, so beeps, replay commands and
// the run state start afresh.
class WindowRunTest : public testing::Test {
 protected:
  void SetUp() override { driver_.form->ScrollBar1->setValue(0); }

  // The picture of the same run drawn without the window.
  static QImage DrawnWithoutTheWindow(std::uint32_t seed, std::optional<int> stopAt) {
    // The run has a manual clock of its own, so drawing the reference never touches the driver's
    // clock.
    const ManualClock clock;
    // QImage's comparison fails when the formats differ, even with equal pixels, hence the
    // conversion to the format of the shown picture.
    return RunPicture(DefaultMixSet(), seed, stopAt, std::nullopt, clock)
        .convertToFormat(QImage::Format_RGB32);
  }

  RunState& State() { return driver_.simulation->State; }
  WindowDriver driver_;
};

TEST_F(WindowRunTest, StartAtSpeedZeroPlaysTheWholeRunAndEndsWithTheResultsAndOneBeep) {
  driver_.Start(12);
  // A full run has 2000 frames and leaves the counter one past the last; a stopped run keeps the
  // number of the frame it stopped at.
  EXPECT_EQ(State().FrameNumber, 2001);
  EXPECT_EQ(driver_.beeps, 1);
  EXPECT_FALSE(driver_.simulation->RunInProgress);
  EXPECT_EQ(driver_.form->ShownPicture(), DrawnWithoutTheWindow(12, std::nullopt));
}

TEST_F(WindowRunTest, StopDuringTheRunShowsTheResultsAtOnceAndEndsIt) {
  QImage shownByStop;
  // Runs inside Start below, so capturing the local image by reference is valid. The deep copy
  // keeps the picture as it was at STOP, whatever is drawn afterwards.
  driver_.AtFrame(300, [this, &shownByStop] {
    driver_.Click(driver_.form->Stop);
    shownByStop = driver_.form->ShownPicture().copy();
    EXPECT_EQ(driver_.beeps, 0) << "STOP itself is silent";
  });
  driver_.Start(5);
  EXPECT_EQ(State().FrameNumber, 300);
  EXPECT_EQ(driver_.beeps, 1);
  // Still null if the action at frame 300 never ran.
  EXPECT_FALSE(shownByStop.isNull());
  EXPECT_EQ(driver_.form->ShownPicture(), DrawnWithoutTheWindow(5, 300));
  EXPECT_TRUE(driver_.form->Start->hasFocus());
}

TEST_F(WindowRunTest, RepaintAfterARunShowsTheEmptyScene) {
  driver_.AtFrame(40, [this] { driver_.Click(driver_.form->Stop); });
  driver_.Start(1);
  // Without this, the last check would pass even if the run had drawn nothing and the repaint had
  // done nothing.
  ASSERT_NE(driver_.form->ShownPicture(), EmptyScene());
  driver_.form->PictureArea()->update();  // as the window system asks when the window is uncovered
  // update only queues a paint event; it is delivered here, before the picture is read.
  QApplication::processEvents();
  EXPECT_EQ(driver_.form->ShownPicture(), EmptyScene());
}

TEST_F(WindowRunTest, UncoveringTheWindowAfterARunShowsTheEmptyScene) {
  driver_.Start(1);
  ASSERT_NE(driver_.form->ShownPicture(), EmptyScene());
  QExposeEvent expose(QRegion(driver_.form->rect()));  // what the window system sends on an uncover
  // Expose events go to the QWindow behind the form, not to the widget, so the path is the one the
  // platform uses.
  QCoreApplication::sendEvent(driver_.form->windowHandle(), &expose);
  QApplication::processEvents();
  EXPECT_EQ(driver_.form->ShownPicture(), EmptyScene());
}

TEST_F(WindowRunTest, ReturnOnTheFocusedStopButtonStopsTheRun) {
  driver_.AtFrame(120, [this] {
    // A failed ASSERT leaves only this lambda: the key is then not sent, the run plays to its end
    // and the frame check after Start fails too.
    ASSERT_TRUE(driver_.form->Stop->hasFocus()) << "a run gives STOP the focus";
    QTest::keyClick(driver_.form->Stop, Qt::Key_Return);
  });
  driver_.Start(4);
  EXPECT_EQ(State().FrameNumber, 120);
  EXPECT_TRUE(driver_.form->Start->hasFocus());
  QTest::keyClick(driver_.form->Start, Qt::Key_Enter);  // and Enter on START plays the next run
  EXPECT_EQ(State().FrameNumber, 2001);
  EXPECT_EQ(driver_.beeps, 2);
}

// Every START prints the command that replays its run; run, it gives what the window showed.
TEST_F(WindowRunTest, ThePrintedReplayCommandGivesTheFiguresTheWindowShowed) {
  // S and N get different mixes, so a command that swapped them would not match.
  driver_.ClickUp(driver_.form->RedSpinEdit);  // S 41/30/20
  driver_.ClickUp(driver_.form->PinkSpinEdit);
  driver_.ClickUp(driver_.form->PinkSpinEdit);  // N 42/29/19
  driver_.Start(48'213'377);
  // An ASSERT, because front on an empty list is undefined.
  ASSERT_EQ(driver_.replayCommands.size(), 1u);
  const std::string& command = driver_.replayCommands.front();
  EXPECT_EQ(
      command,
      "vok-sim run --seed 48213377 --mix W=40/30/20 --mix S=41/30/20 --mix E=40/30/20 --mix N=42/29/19");

  // Splitting at blanks is enough, as no argument of the command contains one.
  std::vector<std::string> args;
  std::istringstream words(command);
  for (std::string word; words >> word;) args.push_back(word);
  args.erase(args.begin());  // the program's name
  args.push_back("--json");
  const Outcome replayed = RunTool(args);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const auto json = nlohmann::json::parse(replayed.out);
  const ResultFigures shown = ComputeResultFigures(State());
  for (Approach a : kApproaches) {
    const auto& approach = json["approaches"][std::string(1, ApproachLetter(a))];
    EXPECT_EQ(approach["straight"], shown.StraightInWindow[a]);
    EXPECT_EQ(approach["right"], shown.RightInWindow[a]);
    EXPECT_EQ(approach["exit"], shown.ExitInWindow[a]);
    EXPECT_EQ(approach["capacity"], shown.Capacity[a]);
    // CatchUp counts vehicles from 1 and the JSON array from 0, so vehicle 1 is compared with
    // element 0.
    for (int i = 1; i <= State().WindowStraightCount[a]; ++i)
      EXPECT_EQ(approach["catch_up"][i - 1], State().CatchUp[a][i]) << ApproachLetter(a) << i;
  }
  for (OutgoingDirection d : kDirections)
    EXPECT_EQ(json["access_spaces"][DirectionName(d)], shown.AccessSpacesGoing(d));
}

TEST_F(WindowRunTest, RestoringTheWindowAfterARunShowsTheEmptyScene) {
  driver_.AtFrame(40, [this] { driver_.Click(driver_.form->Stop); });
  driver_.Start(1);
  driver_.form->showMinimized();
  driver_.form->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(driver_.form->ShownPicture(), EmptyScene());
}

TEST_F(WindowRunTest, RepaintDuringARunGivesTheRunAFreshSurfaceAndTheRunGoesOn) {
  QImage afterRepaint;
  // The red mark is something the scene doesn't contain: had the repaint kept the run's old
  // surface, the mark would still show. repaint paints at once, unlike update, so the picture can
  // be read on the next line.
  driver_.AtFrame(100, [this, &afterRepaint] {
    State().Surface->SetBrushColour({255, 0, 0});
    State().Surface->Rectangle(0, 790, 8, 798);  // a mark on the run's surface
    driver_.form->PictureArea()->repaint();
    afterRepaint = driver_.form->ShownPicture().copy();
  });
  driver_.Start(2);
  EXPECT_EQ(afterRepaint, EmptyScene()) << "a fresh surface with the scene, the mark gone";
  EXPECT_EQ(State().FrameNumber, 2001);
  EXPECT_EQ(driver_.form->ShownPicture(), DrawnWithoutTheWindow(2, std::nullopt))
      << "the run went on undisturbed";
}

TEST_F(WindowRunTest, StartDuringTheRunChangesNothing) {
  driver_.AtFrame(200, [this] {
    driver_.Click(driver_.form->Start);
    // A run is played inside the click that starts it, so a second one would already have ended
    // and beeped when Click returns.
    EXPECT_EQ(driver_.beeps, 0) << "no second run was played";
    driver_.Click(driver_.form->Stop);
  });
  driver_.Start(77);
  EXPECT_EQ(State().FrameNumber, 200);
  EXPECT_EQ(driver_.beeps, 1);
  // The same seed and mix stopped at the same frame without a window; equal hashes show that the
  // extra START left no trace in the state.
  const auto reference = PlaySeededRun(DefaultMixSet(), 77, driver_.clock.inner, 200);
  EXPECT_EQ(StateHash().Of(State()), StateHash().Of(*reference));
}

TEST_F(WindowRunTest, TheRunUsesTheMixReadAtItsStart) {
  driver_.AtFrame(100, [this] {
    // Five clicks take the editor from 40 to 45 in mid-run. The reference below still uses the
    // default mix, so the run matches it only if it doesn't read the editors again.
    for (int i = 0; i < 5; ++i) driver_.ClickUp(driver_.form->GreenSpinEdit);
  });
  driver_.Start(3);
  EXPECT_EQ(driver_.form->GreenSpinEdit->Value(), 45);
  const auto reference = PlaySeededRun(DefaultMixSet(), 3, driver_.clock.inner);
  EXPECT_EQ(State().WindowStraightCount[W], reference->WindowStraightCount[W]);
  EXPECT_EQ(StateHash().Of(State()), StateHash().Of(*reference));
}

TEST_F(WindowRunTest, ClosingTheWindowDuringARunEndsTheRunThenClosesTheWindow) {
  // Closing ends the run at this frame without the beep that STOP brings. The checks after Start
  // still read the form, so closing must hide it and not delete it.
  driver_.AtFrame(50, [this] { driver_.form->close(); });
  driver_.Start(9);
  EXPECT_EQ(State().FrameNumber, 50);
  EXPECT_FALSE(driver_.simulation->RunInProgress);
  EXPECT_FALSE(driver_.form->isVisible());
  EXPECT_EQ(driver_.beeps, 0);
}

}  // namespace
