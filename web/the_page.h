#pragma once

#include <cstdint>
#include <optional>

#include "control/mix_editor.h"
#include "control/simulation.h"
#include "request/window_request.h"
#include "web/browser_clock.h"
#include "web/page_window.h"

// The program's one window and what lives as long as it does: the simulation, its mix
// editors, what the page's address asked of the next START, and what the last run was.
struct Page {
  Simulation simulation;
  PageWindow window{simulation};
  BrowserClock clock;
  PerApproach<MixEditorModel> editors;
  // The address's seed and frames, for the first START only; its seed and STOP's frame also
  // go into the page's link until a run has its own.
  WindowRequest armed;
  std::optional<std::uint32_t> addressSeed;
  std::optional<std::uint32_t> lastSeed;
  std::optional<int> lastStopAtFrame;
  MixSet lastMixes;
  int runsStarted = 0;
};

Page& ThePage();

// The mixes the editors show.
MixSet MixesOfEditors();
