#pragma once

#include <string>
#include <string_view>

#include "request/given_value.h"
#include "request/study_kinds.h"
#include "web/key_spelling.h"

// A study file in the page (request/study_file.h), read by the library with its refusals:
//   study_read {"text": a file's text} or {"file": its object, as a script parsed it} ->
//     {"study", "options", "fields"}: the study's name, its options in the script's spelling
//     (for vokSim to play as it plays any options) and each of the panel's fields as the text a
//     user would type for it (the window's mixes left out given as the library's default, as
//     every front end plays them), so that the panel plays the file's study and its Link
//     replays it. A refusal names the key as the file spells it.
// The file of the study played last is study_calls.h's study_file.
std::string StudyReadCall(const GivenValue& request, KeySpelling& spelling);
