#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A value as a front end was given it, before the library has read it. Each front end turns
// its own syntax into these and nothing more: the command line and a link give every value
// as text; Python and the page's script give numbers, texts, lists and maps as they are.
struct GivenValue {
  enum class Kind {
    Absent,  // not given, None, null: the parameter's default
    Flag,    // true or false
    Whole,   // a whole number
    Real,    // a number with a fraction, or one too big to be whole
    Text,
    List,  // ordered: a list, a tuple, an array, a range
    Map,   // keys to values
    Other  // anything else, named by `typeName` (a set, a function)
  };

  Kind kind = Kind::Absent;
  bool flag = false;
  // Saturated at the ends of 64 bits for a whole number beyond them; `shown` keeps the truth.
  std::int64_t whole = 0;
  double real = 0;
  std::string text;
  std::vector<GivenValue> items;                           // a List
  std::vector<std::pair<GivenValue, GivenValue>> entries;  // a Map, in its own order
  // How the user wrote it, for messages: Python's repr, the JSON, the argument's text quoted.
  std::string shown;
  // The front end's own name of its type, for messages: "str", "set", "string", "object".
  std::string typeName;

  static GivenValue Absent() { return {}; }
  static GivenValue OfFlag(bool value, std::string shown, std::string typeName);
  static GivenValue OfWhole(std::int64_t value, std::string shown, std::string typeName);
  static GivenValue OfWhole(std::int64_t value);  // for C++ callers: shown as itself
  static GivenValue OfReal(double value, std::string shown, std::string typeName);
  static GivenValue OfText(std::string value, std::string shown, std::string typeName);
  static GivenValue OfText(std::string value);  // for text syntaxes: shown quoted
  static GivenValue OfList(std::vector<GivenValue> items, std::string shown, std::string typeName);
  static GivenValue OfMap(std::vector<std::pair<GivenValue, GivenValue>> entries, std::string shown,
                          std::string typeName);
  static GivenValue OfOther(std::string shown, std::string typeName);

  bool Given() const { return kind != Kind::Absent; }
};

// The values a front end hands over for one request, by the parameters' stable keys.
struct Arguments {
  // Text: every value is text and numbers are read from it (the command line, a link, a form).
  // Typed: a number must come as a number, a mix as a map (Python, the page's script).
  enum class Syntax { Text, Typed };

  Syntax syntax = Syntax::Typed;
  std::vector<std::pair<std::string, GivenValue>> values;

  // The value of `key`, Absent when not given.
  const GivenValue& Of(const std::string& key) const;
  Arguments& Set(std::string key, GivenValue value);
};
