/*
 * Translates between the names a front end uses and the library's keys. KeyOf finds the key for a
 * name and records the pair in given_. operator() looks in that record first and calls spell_ for
 * the rest, so a message can repeat the user's own name once KeyOf has handled it.
 */
#include "web/key_spelling.h"

#include <algorithm>
#include <cctype>

namespace {

// Before a name that stands for no key: no key of the library's starts with it.
constexpr char kUnknownMark = '?';

}  // namespace

KeySpelling::KeySpelling(Names names, std::function<std::string(std::string_view key)> spell)
    : names_(std::move(names)), spell_(std::move(spell)) {}

std::string KeySpelling::KeyOf(const std::string& name) {
  const auto found =
      std::find_if(names_.begin(), names_.end(), [&name](const auto& entry) { return entry.first == name; });
  const std::string key = found != names_.end() ? found->second : kUnknownMark + name;
  // A second name for the same key replaces the first, so messages use the latest one.
  given_.insert_or_assign(key, name);
  return key;
}

std::string KeySpelling::operator()(std::string_view key) const {
  if (const auto given = given_.find(key); given != given_.end())
    return given->second.empty() ? "\"\"" : given->second;
  return spell_(key);
}

std::string ScriptSpelling(std::string_view key) {
  // Without a dot this is npos, and substr(0, npos) takes the whole key.
  const std::size_t dot = key.find('.');
  std::string spelled;
  bool upper = false;
  for (char c : key.substr(0, dot)) {
    if (c == '_') {
      upper = true;
      continue;
    }
    spelled += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return dot == std::string_view::npos ? spelled : spelled + std::string(key.substr(dot));
}

KeySpelling ScriptNames(const Parameters& parameters) {
  KeySpelling::Names names;
  for (const Parameter& parameter : parameters)
    names.emplace_back(ScriptSpelling(parameter.key), parameter.key);
  return KeySpelling(std::move(names), ScriptSpelling);
}
