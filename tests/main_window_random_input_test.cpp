// Thousands of random clicks, arrow steps, key presses and repaints on every control of the
// real window, between runs and during them, checking after each that no share leaves its
// range and that every run ends with its results.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <random>
#include <vector>

#include "app/surface_view.h"
#include "tests/window_driver.h"

namespace {

class RandomUser {
 public:
  explicit RandomUser(WindowDriver& driver) : driver_(driver), random_(20261215) {
    TForm1& f = *driver.form;
    edits_ = {f.GreenSpinEdit,  f.BlueSpinEdit,   f.WBlackSpinEdit,    f.RedSpinEdit,
              f.YellowSpinEdit, f.SBlackSpinEdit, f.BlueGreenSpinEdit, f.LightBlueSpinEdit,
              f.EBlackSpinEdit, f.PinkSpinEdit,   f.OrangeSpinEdit,    f.NBlackSpinEdit};
  }

  // One action on a random control. START is left out during runs only by chance: a START
  // clicked in a run must start nothing.
  void Act() {
    TForm1& f = *driver_.form;
    TSpinEdit* edit = edits_[Pick(edits_.size())];
    switch (Pick(11)) {
      case 0: driver_.ClickUp(edit); break;
      case 1: driver_.ClickDown(edit); break;
      case 10: HoldArrow(edit); break;
      case 2: driver_.KeyUp(edit); break;
      case 3: driver_.KeyDown(edit); break;
      case 4: f.PictureArea()->update(); break;
      case 5: f.PictureArea()->repaint(); break;
      case 6:
        f.ScrollBar1->setValue(static_cast<int>(Pick(4)));  // fake milliseconds: no real waiting
        break;
      case 7: driver_.Click(f.Stop); break;
      case 8: driver_.Click(f.Start); break;
      default:
        QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, Pick(2) ? Qt::Key_Tab : Qt::Key_Space);
        break;
    }
    ++actions;
  }

  // An arrow held down: up to 60 steps one way, far enough to reach the ends of the ranges.
  void HoldArrow(TSpinEdit* edit) {
    const bool up = Pick(2) == 0;
    for (std::size_t steps = 1 + Pick(60); steps > 0; --steps)
      up ? driver_.ClickUp(edit) : driver_.ClickDown(edit);
  }

  // Runs start by a click or a key on START; each is played inside the event that started
  // it. Called at every clock reading and after every action, it counts the runs and checks
  // that each one that has ended showed its results with one beep.
  void FollowRuns() {
    const bool running = driver_.simulation->RunInProgress;
    if (running && !inRun_) ++runs;
    if (!running && inRun_) {
      EXPECT_EQ(driver_.beeps, runs) << "every run ends with its results and one beep";
      EXPECT_GE(driver_.simulation->State.FrameNumber, 1);
      EXPECT_LE(driver_.simulation->State.FrameNumber, 2001);
    }
    inRun_ = running;
  }

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  int actions = 0;
  int runs = 0;

 private:
  WindowDriver& driver_;
  std::mt19937 random_;
  std::vector<TSpinEdit*> edits_;
  bool inRun_ = false;
};

void ExpectSharesInRange(const TForm1& form) {
  const MixSet mixes = form.MixesOfTheEditors();
  for (Approach a : kApproaches) {
    const MovementMix& m = mixes[a];
    ASSERT_TRUE(m.Straight >= 0 && m.Straight <= 100) << ApproachLetter(a) << " straight " << m.Straight;
    ASSERT_TRUE(m.Right >= 0 && m.Right <= 100 - m.Straight) << ApproachLetter(a) << " right " << m.Right;
    ASSERT_TRUE(m.Exit >= 0 && m.Exit <= 100 - m.Straight - m.Right)
        << ApproachLetter(a) << " exit " << m.Exit;
  }
}

TEST(MainWindowRandomInput, NoShareLeavesItsRangeAndEveryRunEndsWithItsResults) {
  WindowDriver driver;
  driver.form->ScrollBar1->setValue(0);
  RandomUser user(driver);

  // During a run, a random action is queued for the input step of about every third frame.
  driver.clock.onRead = [&] {
    user.FollowRuns();
    if (!driver.simulation->RunInProgress || user.Pick(3) != 0) return;
    WindowDriver::Queue([&] {
      user.Act();
      ExpectSharesInRange(*driver.form);
    });
  };

  while (user.actions < 3000) {
    user.Act();
    user.FollowRuns();
    ExpectSharesInRange(*driver.form);
    if (testing::Test::HasFailure()) return;
  }
  EXPECT_GT(user.runs, 20);
  EXPECT_FALSE(driver.simulation->RunInProgress);
}

}  // namespace
