// The machine's cores as the browser counts them, for a study's default threads: the page
// plays a study on that many workers.
#include <emscripten.h>

#include <algorithm>

#include "platform/machine_cores.h"

EM_JS(int, vok_browser_cores, (), { return Math.floor(navigator.hardwareConcurrency) || 1; });

int MachineCores() { return std::max(vok_browser_cores(), 1); }
