#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "request/given_value.h"

// Reading one parameter's value, whichever front end gave it. Every reader throws InputError
// naming the parameter by its key: Kind::Type for a value of a kind the parameter never
// takes (a text where a number belongs, in Python or the page's script), Kind::Value for one
// it does not allow. The messages end in what was given, as the user wrote it.

// A parameter's key and value, and the syntax the value came in.
struct GivenParameter {
  std::string key;
  const GivenValue& value;
  Arguments::Syntax syntax;

  bool Given() const { return value.Given(); }
  // An item of a list or a map's value, named `key` in messages ("mixes.W").
  GivenParameter Item(const GivenValue& item, std::string itemKey) const { return {itemKey, item, syntax}; }
};
GivenParameter ParameterOf(const Arguments& arguments, const std::string& key);

// "must be <expected>, got <its type>"; and "<problem>, got <the value>".
[[noreturn]] void RefuseKind(const GivenParameter& given, std::string_view expected);
[[noreturn]] void RefuseValue(const GivenParameter& given, std::string_view problem);

// A whole number from `least` to `most`: in decimal digits alone where values are text.
std::int64_t ReadWhole(const GivenParameter& given, std::int64_t least, std::int64_t most);
// A whole number of any size, its range left to the caller (saturated beyond 64 bits).
std::int64_t ReadAnyWhole(const GivenParameter& given);

// A real number above `low` and below `high` (or up to `high` when `highIncluded`): in
// decimal digits with an optional point and exponent where values are text (no sign, no
// "nan" or "inf").
double ReadReal(const GivenParameter& given, double low, double high, bool highIncluded = false);

// A text; `expected` says what it holds, for the message when it is something else.
std::string ReadText(const GivenParameter& given, std::string_view expected);

// The items of a list; where values are text, one text is a list of one.
std::vector<GivenParameter> ReadItems(const GivenParameter& given, std::string_view expected);
