#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "request/given_value.h"

// One parameter of a request, as every front end offers it: its stable key, what it is and
// allows, and what is taken when it is not given. The command line's help prints these, and
// each front end spells the key its own way ("--stop-at-frame", "stop_at_frame",
// "stopAtFrame").
struct Parameter {
  std::string key;
  std::string meaning;
  std::string byDefault;  // empty: the parameter must be given
};
using Parameters = std::vector<Parameter>;

// Refuses, with InputError naming it, a given key that is none of the request's parameters,
// and a parameter given twice; `request` names the request ("batch").
void RefuseUnknownKeys(const Arguments& arguments, const Parameters& parameters, std::string_view request);

// Refuses, with InputError naming it, a parameter or an option given more than once where it is
// taken once.
[[noreturn]] void RefuseGivenTwice(const std::string& key);

// Refuses a parameter that must be given and is not.
void RequireGiven(const Arguments& arguments, const Parameters& parameters);
