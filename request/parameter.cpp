/*
 * Checks the keys a front end was given against a request's parameter table, throwing an
 * InputError that names the offending key; no value is read here beyond whether it was given.
 */
#include "request/parameter.h"

#include <fmt/format.h>

#include <algorithm>

#include "study/input_error.h"
#include "study/quoted_text.h"

namespace {

// Null for an unknown key; otherwise the pointer aims into `parameters` and lives no longer than
// it does.
const Parameter* Find(const Parameters& parameters, std::string_view key) {
  const auto found = std::find_if(parameters.begin(), parameters.end(),
                                  [key](const Parameter& parameter) { return parameter.key == key; });
  return found == parameters.end() ? nullptr : &*found;
}

}  // namespace

void RefuseUnknownKeys(const Arguments& arguments, const Parameters& parameters, std::string_view request) {
  std::vector<std::string_view> seen;
  for (const auto& [key, value] : arguments.values) {
    if (!Find(parameters, key)) {
      std::vector<std::string> known;
      for (const Parameter& parameter : parameters) known.push_back(MentionOf(parameter.key));
      throw InputError(key,
                       fmt::format("is no parameter of {}; it takes {}", request, fmt::join(known, ", ")),
                       InputError::Kind::Type);
    }
    // Runs after the table check, so an unknown key given twice is reported as unknown.
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) RefuseGivenTwice(key);
    seen.push_back(key);
  }
}

void RefuseGivenTwice(const std::string& key) { throw InputError(key, "is given twice"); }

void RequireGiven(const Arguments& arguments, const Parameters& parameters) {
  for (const Parameter& parameter : parameters) {
    // A default of any text, even "none", exempts a parameter here.
    if (parameter.byDefault.empty() && !arguments.Of(parameter.key).Given())
      throw InputError(parameter.key, fmt::format("must be given: {}", parameter.meaning),
                       InputError::Kind::Type);
  }
}
