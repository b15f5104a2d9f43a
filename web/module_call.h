#pragma once

#include <string>

#include "request/given_value.h"
#include "web/key_spelling.h"

// One call of the module's vok_call: its request, a JSON object read as given values, to the
// reply's JSON text. A call that reads options first sets `spelling` to the names its request
// takes them by, so that an InputError it throws is worded in them.
using ModuleCall = std::string (*)(const GivenValue& request, KeySpelling& spelling);

// The request's "options" as the library's arguments, by the keys `spelling` gives their
// names: as the script typed them, or text where "syntax" is "text" (a form's fields).
Arguments ArgumentsOfOptions(const GivenValue& request, KeySpelling& spelling);
