#pragma once

#include <memory>

#include "platform/drawing_surface.h"

// What a run asks of the window it plays in. The program's main window implements it; tests
// and the command-line tool use stand-ins, so a run plays the same with or without a screen.
// The speed bar's range, read as the least milliseconds a frame takes, and where it starts.
inline constexpr int kSpeedBarMax = 0, kSpeedBarMin = 100, kSpeedBarStart = 50;

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  // A new 800 x 800 surface filled with silver, with silver as its brush colour.
  virtual std::unique_ptr<DrawingSurface> MakeFreshSurface() = 0;

  // Copies the whole surface into the window, its top-left corner at (100, 0).
  virtual void BlitSurface(const DrawingSurface& surface) = 0;

  virtual void FocusStartButton() = 0;
  virtual void FocusStopButton() = 0;

  // The speed bar: kSpeedBarMax (top, "Max") to kSpeedBarMin (bottom, "Min"), read as
  // milliseconds per frame.
  virtual int SpeedBarPosition() const = 0;

  // Lets the window handle every pending click, key and repaint, running their handlers to
  // the end, then returns. During a run this is the only moment input is handled.
  virtual void ProcessPendingInput() = 0;

  // The system's default alert sound.
  virtual void Beep() = 0;
};
