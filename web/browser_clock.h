#pragma once

#include "platform/clock.h"

// The clock of the page: the browser's local and UTC time of day. Sleep hands the browser
// back its event loop for the time asked (the module is built with Asyncify), so the page
// paints and takes clicks while a run waits for its next frame.
class BrowserClock final : public Clock {
 public:
  int LocalMsOfDay() const override;
  int UtcMsOfDay() const override;
  void Sleep(int ms) const override;
};

// Milliseconds since the page started, with fractions: for pacing the display, never a run.
double BrowserNowMs();

// When the module last handed the browser its event loop back (a Sleep or a display wait),
// in BrowserNowMs' time, and noting that it just did.
double LastHandBackMs();
void NoteHandBack();
