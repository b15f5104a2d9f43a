#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "request/given_value.h"
#include "web/key_spelling.h"

// One call of the module's vok_call: its request, a JSON object read as given values, to the
// reply's JSON text. A call that reads options first sets `spelling` to the names its request
// takes them by, so that an InputError it throws is worded in them.
using ModuleCall = std::string (*)(const GivenValue& request, KeySpelling& spelling);

struct NamedCall {
  std::string_view name;
  ModuleCall call;
};

// The reply to a request (JSON) made of `calls`: the reply of the call it names, or whatever
// went wrong as {"error": {"parameter", "message"}} (see web/README.md). Never throws.
std::string ModuleReply(std::string_view requestJson, std::span<const NamedCall> calls);

// The calls that need no browser: the vocabulary, a run and the studies. The page's module
// adds its window's (web/window_calls.h).
std::span<const NamedCall> CoreCalls();

// The request's "options" as the library's arguments, by the keys `spelling` gives their
// names: as the script typed them, or text where "syntax" is "text" (a form's fields).
Arguments ArgumentsOfOptions(const GivenValue& request, KeySpelling& spelling);
