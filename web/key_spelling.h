#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "request/parameter.h"

// The names a front end of the page gives a request's parameters, both ways: the key a given
// name stands for, and how a message names a key: as the user named it where given, else in
// the front end's own spelling.
class KeySpelling {
 public:
  using Names = std::vector<std::pair<std::string, std::string>>;  // name, key (a key may have several)

  KeySpelling(Names names, std::function<std::string(std::string_view key)> spell);

  // The key `name` stands for. A name that stands for none goes to the library as given, but
  // marked, so that it never matches a key (not even one in another front end's spelling) and
  // the library refuses it by the name given.
  std::string KeyOf(const std::string& name);
  std::string operator()(std::string_view key) const;

 private:
  Names names_;
  std::function<std::string(std::string_view)> spell_;
  std::map<std::string, std::string, std::less<>> given_;  // key -> the name it was given by
};

// How the page's script spells a key: in camelCase ("stopAtFrame" for stop_at_frame); an
// item's key keeps its item ("mixes.W").
std::string ScriptSpelling(std::string_view key);

// The script's names of `parameters`, each the key in camelCase.
KeySpelling ScriptNames(const Parameters& parameters);
