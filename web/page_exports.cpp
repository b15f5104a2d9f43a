// The window's side of the module, called directly by the page's script: START, STOP, the
// speed bar, the arrows of the mix editors and the picture. They are the window's handlers,
// from control/, on a page window. What they show goes through vok_call (web/window_calls.h).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "control/mix_editor_look.h"
#include "platform/window_port.h"
#include "sim/mix_text.h"
#include "web/the_page.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void vok_init() {
  Page& page = ThePage();
  ShowEmptyScene(page.simulation, page.window);
  page.window.StartPresenting();
  page.window.SetState(PageState::Idle);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vok_picture() { return ThePage().window.ShownPicture(); }

EMSCRIPTEN_KEEPALIVE int vok_picture_version() { return ThePage().window.ShownVersion(); }

// START, with what the address asked of the first one. A START while a run is going reaches
// the window's handler, which starts nothing. Call it asynchronously: the run sleeps.
EMSCRIPTEN_KEEPALIVE void vok_start() {
  Page& page = ThePage();
  if (page.simulation.RunInProgress) {
    PlayRun(page.simulation, MixesOfEditors(), page.window, page.clock);
    return;
  }
  const WindowRequest armed = std::exchange(page.armed, {});
  page.window.ArmRun(armed.stopAtFrame, armed.pauseAtFrame);
  const MixSet mixes = MixesOfEditors();
  ++page.runsStarted;
  page.window.SetState(PageState::Running);
  PlayRun(page.simulation, mixes, page.window, page.clock, armed.seed, [&page, &mixes](std::uint32_t drawn) {
    page.lastSeed = drawn;
    page.lastMixes = mixes;
  });
  // STOP's frame, whether the address asked for it or a click: the run ended in it.
  const RunState& ended = page.simulation.State;
  page.lastStopAtFrame = ended.StopRequested ? std::optional<int>(ended.FrameNumber) : std::nullopt;
  page.window.SetState(PageState::Done);
}

EMSCRIPTEN_KEEPALIVE void vok_stop() { StopClick(ThePage().simulation.State, ThePage().window); }

EMSCRIPTEN_KEEPALIVE void vok_resume() { ThePage().window.Resume(); }

EMSCRIPTEN_KEEPALIVE void vok_set_speed(int ms) {
  ThePage().window.SetSpeed(std::clamp(ms, kSpeedBarMax, kSpeedBarMin));
}

// An arrow of a mix editor: `field` a field's number (control/mix_editor_look.h, in the
// vocabulary's approaches); `delta` +1 up, -1 down.
EMSCRIPTEN_KEEPALIVE void vok_mix_step(const char* letter, int field, int delta) {
  const std::optional<Approach> approach = ApproachOfLetter(letter == nullptr ? "" : letter);
  const std::optional<MixField> which = MixFieldOfNumber(field);
  if (!approach || !which) return;
  SpinEditValue& control = FieldOf(ThePage().editors[*approach], *which);
  if (delta > 0) control.StepUp();
  if (delta < 0) control.StepDown();
}

}  // extern "C"
