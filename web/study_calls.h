#pragma once

#include <string>

#include "request/given_value.h"
#include "sim/movement_mix.h"
#include "web/key_spelling.h"

// The runs and studies of vok_call (web/README.md has the table of calls).
//   run {"options": {seed, mixes, stopAtFrame}}: `vok-sim run --json`'s object.
// A study (batch, sweep, compare or plan) is played by the page's workers and folded here in
// seed order (web/study_blocks.h), which makes it `vok-sim <study>`'s:
//   study_begin {"study", "options", "syntax", "keep"} -> {"study", "first_seed", "threads",
//     "total_runs", "blocks_in_hand", "scenarios": a "scenarios" request for each worker}: the
//     study begun, which the module folds from now on (one at a time: refused while another plays);
//   study_block {"workers"} -> {"block": a "rows" or "totals" request for a worker, or null, "done"}: the
//     next block to play, none until a block is folded, or none ever once "done";
//   scenarios {"study", "scenarios"} (in a worker) -> {"study", "scenarios": how many}: the mix
//     sets the study's blocks are played with, kept until the next study's;
//   rows {"study", "block", "seed", "runs"} (in a worker) -> {"block", "runs", "figures",
//     "address", "numbers"}: the block's rows in the module's memory, which the caller frees;
//     refused (`study`) for a study whose scenarios the module does not hold;
//   totals {"study", "block", "seed", "runs", "point", "points"} (in a worker) -> {"block",
//     "runs", "points", "address", "numbers"}: the totals of those points (scenarios), each over
//     the block's seeds in seed order (web/block_rows.h), in the module's memory, which the
//     caller frees; study_block names such blocks for a sweep or design of many points;
//   fold {"block", "address", "numbers"} -> {"folded_runs"}: a block's rows or totals, copied
//     into this module's memory by the caller, who frees them after;
//   study_stop -> {}: the study is given up (cancelled, or failed in the page), and another may begin;
//   study_end -> {"study", "result", "result_json", "text", "has_csv", "plot", "histograms", "unmet"}:
//     "unmet" is the line `vok-sim plan` exits 1 with, or null; another study may begin after it;
//   study_csv -> {"csv"};
//   study_file -> {"study", "first_seed", "text"}: the study file (request/study_file.h) of the
//     study that ended last with a result, with the seed it played first.
std::string RunCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyBeginCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyBlockCall(const GivenValue& request, KeySpelling& spelling);
std::string ScenariosCall(const GivenValue& request, KeySpelling& spelling);
std::string RowsCall(const GivenValue& request, KeySpelling& spelling);
std::string TotalsCall(const GivenValue& request, KeySpelling& spelling);
std::string FoldCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyStopCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyEndCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyCsvCall(const GivenValue& request, KeySpelling& spelling);
std::string StudyFileCall(const GivenValue& request, KeySpelling& spelling);

// window_mixes {"study", "options", "syntax"} -> {"name", "mixes": {"W": "40/30/20", ...}}: the
// mixes `editors` give the study's field of mixes (`name`) where the options leave it out, a
// sweep's approach varied left out; {} where the options give it. The page's window passes its
// editors' (web/window_calls.h).
std::string WindowMixesReply(const GivenValue& request, KeySpelling& spelling, const MixSet& editors);
