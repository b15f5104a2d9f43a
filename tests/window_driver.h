#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/spin_edit.h"
#include "app/surface_view.h"
#include "platform/manual_clock.h"

// The real window, shown offscreen on a fake clock with a counted beep, and what a user does
// to it: clicks and key presses delivered as Qt events. `onFrame` runs as each frame of a run
// waits for its time, so tests can queue input that the frame's input step then handles.
class WindowDriver {
 public:
  WindowDriver() {
    form = std::make_unique<TForm1>(
        *simulation, clock, [this] { ++beeps; },
        [this](const std::string& line) { replayCommands.push_back(line); });
    form->PictureArea()->KeepShownPicture(true);
    form->show();
    QApplication::processEvents();
  }

  // The clock counts the frames: the set-up reads it once, every frame's wait once more.
  class FrameClock final : public Clock {
   public:
    int LocalMsOfDay() const override {
      if (onRead) onRead();
      return inner.LocalMsOfDay();
    }
    int UtcMsOfDay() const override { return inner.UtcMsOfDay(); }
    void Sleep(int ms) const override { inner.Sleep(ms); }

    ManualClock inner;
    std::function<void()> onRead;
  };

  // Queues an action for the event loop: a run handles it in its next input step.
  static void Queue(std::function<void()> action) {
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
  }

  // Runs `action` in the input step of `frame` of the next run (frames count from 1).
  void AtFrame(int frame, std::function<void()> action) {
    clock.onRead = [this, frame, action] {
      if (simulation->RunInProgress && simulation->State.FrameNumber == frame && !done_) {
        done_ = true;
        Queue(action);
      }
    };
    done_ = false;
  }

  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  void ClickUp(TSpinEdit* edit) { Click(edit->UpArrow()); }
  void ClickDown(TSpinEdit* edit) { Click(edit->DownArrow()); }
  void KeyUp(TSpinEdit* edit) { QTest::keyClick(edit, Qt::Key_Up); }
  void KeyDown(TSpinEdit* edit) { QTest::keyClick(edit, Qt::Key_Down); }

  // START with the streams seeded by `seed` (the window seeds from the UTC clock).
  void Start(std::uint32_t seed) {
    clock.inner.utcMs = static_cast<int>(seed);
    Click(form->Start);
  }

  std::unique_ptr<Simulation> simulation = std::make_unique<Simulation>();
  FrameClock clock;
  int beeps = 0;
  std::vector<std::string> replayCommands;  // what the window printed at each START
  std::unique_ptr<TForm1> form;

 private:
  bool done_ = false;
};
