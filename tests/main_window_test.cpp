#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <string>
#include <tuple>

#include "app/surface_view.h"
#include "geometry/guideway_scene.h"
#include "platform/qt/raster_surface.h"
#include "sim/headless_run.h"
#include "tests/state_hash.h"
#include "tests/window_driver.h"
#include "tools/run_picture.h"

namespace {

constexpr Approach W = Approach::W;

struct Controls {
  TSpinEdit* strt;
  TSpinEdit* right;
  TSpinEdit* exit;
  QLineEdit* nul;
};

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

Shown Read(const Controls& c) {
  return {c.strt->Value(), c.right->Value(), c.exit->Value(), c.nul->text().toStdString()};
}

QImage PngImage(const std::string& png) {
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")
      .convertToFormat(QImage::Format_RGB32);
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
    EXPECT_EQ(Read(c), (Shown{40, 30, 20, "10"})) << ApproachLetter(a);
    EXPECT_TRUE(c.strt->isEnabled());
    EXPECT_FALSE(c.right->isEnabled());
    EXPECT_FALSE(c.exit->isEnabled());
    EXPECT_FALSE(c.nul->isEnabled());
  }
  EXPECT_EQ(form.PictureArea()->geometry(), QRect(100, 0, 800, 800));
  EXPECT_EQ(form.GreenSpinEdit->geometry(), QRect(48, 488, 41, 30));
  EXPECT_EQ(form.ENulEdit->geometry(), QRect(64, 176, 25, 28));
}

QImage EmptyScene() {
  RasterSurface scene;
  DrawGuidewayScene(scene);
  return scene.Image();
}

TEST(MainWindow, ShowsTheEmptySceneFromTheStart) {
  WindowDriver driver;
  EXPECT_EQ(driver.form->ShownPicture(), EmptyScene());
}

class MixEditorSequence : public testing::TestWithParam<Approach> {
 protected:
  WindowDriver driver_;
  Controls c_ = ControlsOf(*driver_.form, GetParam());
};

TEST_P(MixEditorSequence, StraightUpOneStepAtATimeThenExitUp) {
  driver_.ClickUp(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{41, 30, 20, "10"}));
  EXPECT_TRUE(c_.right->isEnabled());
  EXPECT_EQ(c_.right->MaxValue, 59);
  EXPECT_FALSE(c_.exit->isEnabled()) << "Right did not change, so its handler did not run";

  driver_.ClickUp(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{42, 29, 19, "10"}));
  EXPECT_TRUE(c_.exit->isEnabled());
  EXPECT_EQ(c_.exit->MaxValue, 29);

  driver_.KeyUp(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{43, 28, 19, "10"}));
  driver_.KeyUp(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{44, 28, 19, "9"}));

  for (int i = 0; i < 9; ++i) driver_.ClickUp(c_.exit);
  EXPECT_EQ(Read(c_), (Shown{44, 28, 28, "0"}));
  driver_.KeyUp(c_.exit);  // to 29, allowed by the stale limit; the rest turns negative
  EXPECT_EQ(Read(c_), (Shown{44, 28, 0, "28"}));
}

TEST_P(MixEditorSequence, StraightDownOnce) {
  driver_.ClickDown(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{39, 30, 20, "10"}));
}

TEST_P(MixEditorSequence, StraightUpToOneHundredAndBeyond) {
  for (int i = 0; i < 60; ++i) driver_.ClickUp(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{100, 0, 0, "0"}));
  driver_.KeyUp(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{100, 0, 0, "0"}));
}

TEST_P(MixEditorSequence, StraightDownToZeroAndBeyond) {
  for (int i = 0; i < 40; ++i) driver_.KeyDown(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{0, 50, 33, "17"}));
  EXPECT_EQ(c_.right->MaxValue, 100);
  EXPECT_EQ(c_.exit->MaxValue, 49);
  driver_.ClickDown(c_.strt);
  EXPECT_EQ(Read(c_), (Shown{0, 50, 33, "17"}));
}

TEST_P(MixEditorSequence, ArrowsCannotTakeASharePastItsRestWhenItsLimitsMeet) {
  for (int i = 0; i < 60; ++i) driver_.ClickUp(c_.strt);  // Straight 100: Right's limits are 0 and 0
  for (auto step :
       {&WindowDriver::ClickUp, &WindowDriver::KeyUp, &WindowDriver::ClickDown, &WindowDriver::KeyDown}) {
    (driver_.*step)(c_.right);
    EXPECT_EQ(Read(c_), (Shown{100, 0, 0, "0"}));
  }

  for (int i = 0; i < 40; ++i) driver_.ClickDown(c_.strt);  // Straight 60, Right 20
  ASSERT_EQ(c_.right->Value(), 20);
  for (int i = 0; i < 20; ++i)
    driver_.ClickUp(c_.right);  // Straight + Right = 100: Exit's limits are 0 and 0
  EXPECT_EQ(Read(c_), (Shown{60, 40, 0, "0"}));
  for (auto step :
       {&WindowDriver::ClickUp, &WindowDriver::KeyUp, &WindowDriver::ClickDown, &WindowDriver::KeyDown}) {
    (driver_.*step)(c_.exit);
    EXPECT_EQ(Read(c_), (Shown{60, 40, 0, "0"}));
  }
  const MovementMix mix = driver_.form->MixesOfTheEditors()[GetParam()];
  EXPECT_EQ(mix, (MovementMix{60, 40, 0}));
}

TEST_P(MixEditorSequence, OnlyThisApproachChanges) {
  driver_.ClickUp(c_.strt);
  driver_.ClickUp(c_.strt);
  for (Approach other : kApproaches) {
    if (other != GetParam()) {
      EXPECT_EQ(Read(ControlsOf(*driver_.form, other)), (Shown{40, 30, 20, "10"}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryApproach, MixEditorSequence, testing::ValuesIn(kApproaches),
                         [](const testing::TestParamInfo<Approach>& info) {
                           return std::string(1, ApproachLetter(info.param));
                         });

class WindowRunTest : public testing::Test {
 protected:
  void SetUp() override { driver_.form->ScrollBar1->setValue(0); }

  // The picture of the same run drawn without the window.
  static QImage DrawnWithoutTheWindow(std::uint32_t seed, std::optional<int> stopAt) {
    const ManualClock clock;
    return PngImage(PlayDrawnRun(DefaultMixSet(), seed, stopAt, std::nullopt, clock).png);
  }

  RunState& State() { return driver_.simulation->State; }
  WindowDriver driver_;
};

TEST_F(WindowRunTest, StartAtSpeedZeroPlaysTheWholeRunAndEndsWithTheResultsAndOneBeep) {
  driver_.Start(12);
  EXPECT_EQ(State().FrameNumber, 2001);
  EXPECT_EQ(driver_.beeps, 1);
  EXPECT_FALSE(driver_.simulation->RunInProgress);
  EXPECT_EQ(driver_.form->ShownPicture(), DrawnWithoutTheWindow(12, std::nullopt));
}

TEST_F(WindowRunTest, StopDuringTheRunShowsTheResultsAtOnceAndEndsIt) {
  QImage shownByStop;
  driver_.AtFrame(300, [this, &shownByStop] {
    driver_.Click(driver_.form->Stop);
    shownByStop = driver_.form->ShownPicture().copy();
    EXPECT_EQ(driver_.beeps, 0) << "STOP itself is silent";
  });
  driver_.Start(5);
  EXPECT_EQ(State().FrameNumber, 300);
  EXPECT_EQ(driver_.beeps, 1);
  EXPECT_FALSE(shownByStop.isNull());
  EXPECT_EQ(driver_.form->ShownPicture(), DrawnWithoutTheWindow(5, 300));
  EXPECT_TRUE(driver_.form->Start->hasFocus());
}

TEST_F(WindowRunTest, RepaintAfterARunShowsTheEmptyScene) {
  driver_.AtFrame(40, [this] { driver_.Click(driver_.form->Stop); });
  driver_.Start(1);
  ASSERT_NE(driver_.form->ShownPicture(), EmptyScene());
  driver_.form->PictureArea()->update();  // as the window system asks when the window is uncovered
  QApplication::processEvents();
  EXPECT_EQ(driver_.form->ShownPicture(), EmptyScene());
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
    EXPECT_EQ(driver_.beeps, 0) << "no second run was played";
    driver_.Click(driver_.form->Stop);
  });
  driver_.Start(77);
  EXPECT_EQ(State().FrameNumber, 200);
  EXPECT_EQ(driver_.beeps, 1);
  const auto reference = PlaySeededRun(DefaultMixSet(), 77, driver_.clock.inner, 200);
  EXPECT_EQ(StateHash().Of(State()), StateHash().Of(*reference));
}

TEST_F(WindowRunTest, TheRunUsesTheMixReadAtItsStart) {
  driver_.AtFrame(100, [this] {
    for (int i = 0; i < 5; ++i) driver_.ClickUp(driver_.form->GreenSpinEdit);
  });
  driver_.Start(3);
  EXPECT_EQ(driver_.form->GreenSpinEdit->Value(), 45);
  const auto reference = PlaySeededRun(DefaultMixSet(), 3, driver_.clock.inner);
  EXPECT_EQ(State().WindowStraightCount[W], reference->WindowStraightCount[W]);
  EXPECT_EQ(StateHash().Of(State()), StateHash().Of(*reference));
}

TEST_F(WindowRunTest, ClosingTheWindowDuringARunEndsTheRunThenClosesTheWindow) {
  driver_.AtFrame(50, [this] { driver_.form->close(); });
  driver_.Start(9);
  EXPECT_EQ(State().FrameNumber, 50);
  EXPECT_FALSE(driver_.simulation->RunInProgress);
  EXPECT_FALSE(driver_.form->isVisible());
  EXPECT_EQ(driver_.beeps, 0);
}

}  // namespace
