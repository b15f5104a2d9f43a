#include "web/page_window.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

#include <cstring>

#include "web/browser_clock.h"

namespace {

// Work between two hand-backs to the browser at full speed: less than a 60 Hz refresh, so
// that the page paints every refresh and takes clicks without a visible delay.
constexpr double kLongestWorkMs = 12;
constexpr int kPausedPollMs = 16;

// clang-format off
EM_JS(void, TellPage, (const char* hook, const char* word), {
  const call = Module[UTF8ToString(hook)];
  if (typeof call === 'function') call(UTF8ToString(word));
});
EM_ASYNC_JS(void, WaitForDisplayRefresh, (), {
  await new Promise(resolve => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame : setTimeout)(resolve));
});
// Puts the canvas's picture up at each display refresh when the window has shown a new one.
EM_JS(void, PresentAtEveryRefresh, (int width, int height), {
  const canvas = Module['vokCanvas'];
  if (!canvas) return;
  const context = canvas.getContext('2d');
  let shownVersion = -1;
  const present = () => {
    const version = Module['_vok_picture_version']();
    const pixels = Module['_vok_picture']();
    if (version === shownVersion || pixels === 0) return;
    shownVersion = version;
    context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height), 0, 0);
  };
  const everyRefresh = () => { present(); requestAnimationFrame(everyRefresh); };
  Module['vokPresent'] = present;
  requestAnimationFrame(everyRefresh);
});
EM_JS(void, PresentNow, (), { if (Module['vokPresent']) Module['vokPresent'](); });
// clang-format on

}  // namespace

const char* PageStateName(PageState state) {
  switch (state) {
    case PageState::Idle: return "idle";
    case PageState::Running: return "running";
    case PageState::Paused: return "paused";
    case PageState::Done: return "done";
  }
  return "idle";
}

void PageWindow::ArmRun(std::optional<int> stopAtFrame, std::optional<int> pauseAtFrame) {
  stopAtFrame_ = stopAtFrame;
  pauseAtFrame_ = pauseAtFrame;
  paused_ = false;
}

void PageWindow::StartPresenting() { PresentAtEveryRefresh(DrawingSurface::kWidth, DrawingSurface::kHeight); }

void PageWindow::SetState(PageState state) {
  PresentNow();  // the picture of a state is on the canvas before the page hears of it
  state_ = state;
  TellPage("vokOnState", PageStateName(state));
}

std::unique_ptr<DrawingSurface> PageWindow::MakeFreshSurface() {
  // The surface made before goes once the caller holds this one: keep its picture on screen.
  if (lastMade_ != nullptr && shown_ == lastMade_->RgbaBytes()) {
    std::memcpy(kept_.data(), shown_, kept_.size());
    shown_ = kept_.data();
  }
  auto surface = std::make_unique<WebSurface>();
  lastMade_ = surface.get();
  return surface;
}

void PageWindow::BlitSurface(const DrawingSurface& surface) {
  // Every surface here is one this window made; the run draws on the one made last.
  shown_ = static_cast<const WebSurface&>(surface).RgbaBytes();
  ++shownVersion_;
}

void PageWindow::FocusStartButton() { TellPage("vokOnFocus", "start"); }

void PageWindow::FocusStopButton() { TellPage("vokOnFocus", "stop"); }

void PageWindow::Beep() { TellPage("vokOnBeep", ""); }

void PageWindow::ProcessPendingInput() {
  const int frame = simulation_.State.FrameNumber;
  if (frame == stopAtFrame_) StopClick(simulation_.State, *this);
  if (frame == pauseAtFrame_ && !simulation_.State.StopRequested) {
    pauseAtFrame_.reset();
    HoldWhilePaused();
    return;
  }
  // A paced run hands the browser its loop back in its frame waits; a run at full speed here,
  // once a refresh is due, so that the page paints the latest frame.
  if (BrowserNowMs() - LastHandBackMs() < kLongestWorkMs) return;
  if (speed_ == kSpeedBarMax) {
    WaitForDisplayRefresh();
  } else {
    emscripten_sleep(0);
  }
  NoteHandBack();
}

void PageWindow::HoldWhilePaused() {
  paused_ = true;
  SetState(PageState::Paused);
  while (paused_ && !simulation_.State.StopRequested) emscripten_sleep(kPausedPollMs);
  paused_ = false;
  if (!simulation_.State.StopRequested) SetState(PageState::Running);
}
