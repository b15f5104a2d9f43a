#pragma once

#include <string>
#include <utility>
#include <vector>

#include "request/given_value.h"
#include "web/key_spelling.h"

// The page's address names what a window is asked for (request/window_request.h) as the
// script spells it, but a mix by its approach's letter: ?seed=5&W=60/20/13&stopAtFrame=700.
// Older links' names still read: stop, frame and run.
struct LinkName {
  std::string name;
  std::string key;      // the window's parameter; "mixes.W" for W's mix
  std::string oldName;  // the name older links give it, or ""
  std::string meaning;
};
const std::vector<LinkName>& LinkNames();

// The link's names, both ways; "mixes" (no one name) is spelled "W/S/E/N".
KeySpelling LinkSpelling();

// A link's (name, value) pairs as the window's arguments: text, the mixes one map of letters.
using LinkPairs = std::vector<std::pair<std::string, std::string>>;
Arguments ArgumentsOfLink(const LinkPairs& pairs, KeySpelling& spelling);

// The name a link gives `key` now.
std::string LinkNameOf(const std::string& key);
