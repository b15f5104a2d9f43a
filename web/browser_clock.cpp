/*
 * Reads the page's times through small JavaScript functions and keeps one shared note of when the
 * browser last had its event loop back.
 */
#include "web/browser_clock.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

namespace {

// clang-format off
EM_JS(int, LocalMsOfDayInBrowser, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
});
EM_JS(int, UtcMsOfDayInBrowser, (), { return Date.now() % 86400000; });
EM_JS(double, PerformanceNow, (), { return performance.now(); });
// clang-format on

double lastHandBackMs = 0;

}  // namespace

int BrowserClock::LocalMsOfDay() const { return LocalMsOfDayInBrowser(); }

int BrowserClock::UtcMsOfDay() const { return UtcMsOfDayInBrowser(); }

void BrowserClock::Sleep(int ms) const {
  // A negative wait becomes 0, as the unsigned cast would make it enormous. The note follows the
  // sleep, so it marks the moment control returned.
  emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
  NoteHandBack();
}

double BrowserNowMs() { return PerformanceNow(); }

double LastHandBackMs() { return lastHandBackMs; }

void NoteHandBack() { lastHandBackMs = PerformanceNow(); }
