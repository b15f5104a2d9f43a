#pragma once

#include <string>
#include <string_view>

#include "request/given_value.h"

// A JSON text from the page's script as the values the script gave, in JavaScript's words
// ("number", "string", "boolean", "array", "object"): a number without a fraction is whole
// at any size (saturated at the ends of 64 bits, its JSON text kept in `shown`), so that its
// range is the parameter's to refuse; null is no value. A value JSON cannot hold comes as
// {"\u0000js": {"type", "text"}} (see web/README.md): a BigInt is whole, anything else is
// Other. Throws InputError naming `parameter` for a text that is not JSON, or that nests
// arrays and objects deeper than kMostJsonDepth (no request needs a tenth of it).
inline constexpr int kMostJsonDepth = 64;
GivenValue GivenValueOfJson(std::string_view json, const std::string& parameter);

// The value of `name` in a map, Absent when it has none.
const GivenValue& FieldOf(const GivenValue& map, std::string_view name);
