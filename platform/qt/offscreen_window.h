#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "platform/qt/raster_surface_source.h"
#include "platform/window_port.h"

// A window without a screen: runs play into raster surfaces, and what would reach the
// screen, the keyboard or the speaker is handed to hooks and counters instead. The
// command-line tool draws its pictures through it, and tests script their input with it.
class OffscreenWindow final : public WindowPort {
 public:
  std::unique_ptr<DrawingSurface> MakeFreshSurface() override { return surfaces_.MakeFresh(); }
  void BlitSurface(const DrawingSurface& surface) override;
  void FocusStartButton() override { focus = Focus::Start; }
  void FocusStopButton() override { focus = Focus::Stop; }
  int SpeedBarPosition() const override { return speedBar; }
  void ProcessPendingInput() override;
  void Beep() override { ++beeps; }

  // The picture of the surface the window showed last, as it is now: up to the next drawing
  // on that surface, the picture the window shows. No copy is kept: a copy per frame would
  // cost as much as drawing it. Valid while that surface lives.
  const QImage& Shown() const;

  enum class Focus { None, Start, Stop };

  int speedBar = 0;
  int blits = 0;
  int beeps = 0;
  Focus focus = Focus::None;
  std::function<void()> onInput;                    // runs at every input step
  std::function<void(const QImage& shown)> onBlit;  // after every copy into the window; lent for the call

 private:
  RasterSurfaceSource surfaces_;
  const QImage* shown_ = nullptr;
};
