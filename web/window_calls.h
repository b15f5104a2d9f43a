#pragma once

#include <string>

#include "request/given_value.h"
#include "web/key_spelling.h"

// What vok_call tells the page about its window, and the page's address read and written.
//   link_read {"pairs": [[name, value], ...]}: sets the window up as the address asks -> {"speed", "start"}
//   link: the address of the current run -> {"pairs": [[name, value], ...]}
//   status -> {"state", "frame", "runs_started"}; mixes -> the editors; last_run -> {"seed", "figures",
//   "replay"} text_boxes -> [[x, y, width, height], ...]: where the picture being drawn has text
//   window_mixes {"study", "options", "syntax"}: the editors' mixes a study's options leave to them
//     (web/study_calls.h's WindowMixesReply)
std::string LinkReadCall(const GivenValue& request, KeySpelling& spelling);
std::string LinkCall(const GivenValue& request, KeySpelling& spelling);
std::string StatusCall(const GivenValue& request, KeySpelling& spelling);
std::string MixesCall(const GivenValue& request, KeySpelling& spelling);
std::string LastRunCall(const GivenValue& request, KeySpelling& spelling);
std::string TextBoxesCall(const GivenValue& request, KeySpelling& spelling);
std::string WindowMixesCall(const GivenValue& request, KeySpelling& spelling);
