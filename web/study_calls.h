#pragma once

#include <string>

#include "request/given_value.h"
#include "web/key_spelling.h"

// The studies of vok_call. A run: {"call": "run", "options": {seed, mixes, stopAtFrame}} to
// `vok-sim run --json`'s object. A study (batch, sweep, compare or plan) is played by the
// page's workers and folded here (web/page_study.h): study_begin reads its options and answers
// its scenarios; study_next answers the next round of seeds to play, or {} when the study has
// what it needs; each worker plays a block of a round's seeds with "rows", once per scenario;
// the page folds the blocks in seed order with "fold"; study_end answers what the study says,
// study_csv the CSV vok-sim writes of it; study_cancel lets a new study begin without this
// one's end. window_mixes answers the mixes the window's editors give a study's options.
std::string RunCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyBeginCall(const GivenValue& request, KeySpelling& spelling);
std::string RowsCall(const GivenValue& request, KeySpelling& spelling);
std::string FoldCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyNextCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyEndCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyCsvCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyCancelCall(const GivenValue& request, KeySpelling& spelling);
std::string WindowMixesCall(const GivenValue& request, KeySpelling& spelling);
