#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "control/simulation.h"
#include "platform/window_port.h"
#include "web/web_surface.h"

// What the page tells its script: the run's state, the focus and the beep.
enum class PageState { Idle, Running, Paused, Done };

// The window port of the page. The frame loop hands the browser its event loop back in the
// input step, once per display refresh at full speed (and in every wait when paced), so the
// page paints the latest frame and its buttons work during a run, as the desktop window's
// do. A run can be told to press STOP in a given frame (a link's `stopAtFrame=K`) or to hold
// still in one (`pauseAtFrame=K`) until it is resumed or stopped.
class PageWindow final : public WindowPort {
 public:
  explicit PageWindow(Simulation& simulation) : simulation_(simulation) {}

  // The picture last copied into the window: kWidth * kHeight RGBA bytes, and a number that
  // changes with every copy, so the page redraws its canvas only when there is a new one.
  const std::uint8_t* ShownPicture() const { return shown_; }
  int ShownVersion() const { return shownVersion_; }
  // The surface made last: the one the run draws on.
  const WebSurface* LastMade() const { return lastMade_; }

  // Puts the picture shown on the page's canvas at every display refresh from now on.
  void StartPresenting();

  void SetSpeed(int msPerFrame) { speed_ = msPerFrame; }
  void ArmRun(std::optional<int> stopAtFrame, std::optional<int> pauseAtFrame);
  void Resume() { paused_ = false; }
  PageState State() const { return state_; }
  void SetState(PageState state);

  std::unique_ptr<DrawingSurface> MakeFreshSurface() override;
  void BlitSurface(const DrawingSurface& surface) override;
  void FocusStartButton() override;
  void FocusStopButton() override;
  int SpeedBarPosition() const override { return speed_; }
  void ProcessPendingInput() override;
  void Beep() override;

 private:
  void HoldWhilePaused();

  Simulation& simulation_;
  const WebSurface* lastMade_ = nullptr;
  const std::uint8_t* shown_ = nullptr;
  int shownVersion_ = 0;
  // What stays on the screen once the surface shown is released for a fresh one.
  std::array<std::uint8_t, 4 * DrawingSurface::kWidth * DrawingSurface::kHeight> kept_{};
  int speed_ = kSpeedBarStart;
  std::optional<int> stopAtFrame_, pauseAtFrame_;
  bool paused_ = false;
  PageState state_ = PageState::Idle;
};

const char* PageStateName(PageState state);
