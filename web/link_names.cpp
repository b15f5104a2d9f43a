/*
 * Builds one table that ties the names in the page's address to parameter keys, and reads links
 * through it. MakeLinkNames derives the table from WindowParameters, with one entry per approach
 * in place of the mixes parameter, and LinkNames builds it on first use and keeps it. LinkSpelling
 * makes the KeySpelling that ArgumentsOfLink uses to turn a link's pairs into arguments.
 */
#include "web/link_names.h"

#include <fmt/format.h>

#include <algorithm>

#include "request/window_request.h"
#include "sim/movement_mix.h"

namespace {

constexpr std::string_view kMixesKey = "mixes";
const std::pair<const char*, const char*> kOldNames[] = {
    {"stop_at_frame", "stop"}, {"pause_at_frame", "frame"}, {"start", "run"}};

// Gives "" for a key without an older name; LinkSpelling then adds no second entry for it.
std::string OldNameOf(const std::string& key) {
  const auto* found = std::find_if(std::begin(kOldNames), std::end(kOldNames),
                                   [&key](const auto& entry) { return key == entry.first; });
  return found == std::end(kOldNames) ? "" : found->second;
}

std::vector<LinkName> MakeLinkNames() {
  std::vector<LinkName> names;
  for (const Parameter& parameter : WindowParameters()) {
    if (parameter.key != kMixesKey) {
      names.push_back(
          {ScriptSpelling(parameter.key), parameter.key, OldNameOf(parameter.key), parameter.meaning});
      continue;
    }
    for (Approach a : kApproaches) {
      const std::string letter(1, ApproachLetter(a));
      names.push_back({letter, fmt::format("{}.{}", kMixesKey, letter), "",
                       fmt::format("The mix of {}, STRAIGHT/RIGHT/EXIT in whole percent", letter)});
    }
  }
  return names;
}

std::string MixesSpelled() {
  std::string letters;
  for (Approach a : kApproaches) letters += (letters.empty() ? "" : "/") + std::string(1, ApproachLetter(a));
  return letters;
}

}  // namespace

const std::vector<LinkName>& LinkNames() {
  static const std::vector<LinkName> names = MakeLinkNames();
  return names;
}

std::string LinkNameOf(const std::string& key) {
  // The table has no entry for "mixes" itself, since MakeLinkNames splits it by approach, so it is
  // answered before the search.
  if (key == kMixesKey) return MixesSpelled();
  const auto found = std::find_if(LinkNames().begin(), LinkNames().end(),
                                  [&key](const LinkName& name) { return name.key == key; });
  return found == LinkNames().end() ? key : found->name;
}

KeySpelling LinkSpelling() {
  KeySpelling::Names names;
  for (const LinkName& name : LinkNames()) {
    names.emplace_back(name.name, name.key);
    if (!name.oldName.empty()) names.emplace_back(name.oldName, name.key);
  }
  return KeySpelling(std::move(names), [](std::string_view key) { return LinkNameOf(std::string(key)); });
}

Arguments ArgumentsOfLink(const LinkPairs& pairs, KeySpelling& spelling) {
  Arguments arguments{Arguments::Syntax::Text, {}};
  std::vector<std::pair<GivenValue, GivenValue>> mixes;
  const std::string mixPrefix = fmt::format("{}.", kMixesKey);
  for (const auto& [name, value] : pairs) {
    const std::string key = spelling.KeyOf(name);
    // W=60/20/13 has the key "mixes.W": cutting off "mixes." leaves W, which joins the map with
    // the text 60/20/13.
    if (key.starts_with(mixPrefix)) {
      mixes.emplace_back(GivenValue::OfText(key.substr(mixPrefix.size())), GivenValue::OfText(value));
    } else {
      arguments.Set(key, GivenValue::OfText(value));
    }
  }
  // Set after the loop, once the letters are collected, and left out when the link gives no mix.
  if (!mixes.empty()) arguments.Set(std::string(kMixesKey), GivenValue::OfMap(std::move(mixes), "", "map"));
  return arguments;
}
