#pragma once

#include <string>

#include "request/given_value.h"
#include "web/key_spelling.h"

// The studies of vok_call. A run: {"call": "run", "options": {seed, mixes, stopAtFrame}} to
// `vok-sim run --json`'s object. A batch is played by the page's workers and folded here:
// batch_begin reads its options and answers the runs to play; each worker plays a block of
// them with "rows"; the page folds the blocks in seed order with "fold"; batch_end answers the
// summary (`vok-sim batch --json`'s object) and the histograms (study/histogram_json.h).
std::string RunCall(const GivenValue& request, KeySpelling& spelling);
std::string BatchBeginCall(const GivenValue& request, KeySpelling& spelling);
std::string RowsCall(const GivenValue& request, KeySpelling& spelling);
std::string FoldCall(const GivenValue& request, KeySpelling& spelling);
std::string BatchEndCall(const GivenValue& request, KeySpelling& spelling);
