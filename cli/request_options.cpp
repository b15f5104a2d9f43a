#include "cli/request_options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>

#include "study/input_error.h"

namespace {

// The parameters taken more than once, and the option each is spelled with.
const std::map<std::string_view, std::string_view> kRepeated = {
    {"mixes", "--mix"}, {"a", "--a"}, {"b", "--b"}, {"figures", "--figure"}, {"factors", "--factor"}};
constexpr std::string_view kFiles = "paths";

// What the help shows for a parameter's value.
std::string ValueName(std::string_view key) {
  static const std::map<std::string_view, std::string_view> names = {
      {"mixes", "A=S/R/X"},  {"a", "A=S/R/X"},        {"b", "A=S/R/X"},    {"straight", "FROM:TO:STEP"},
      {"shard", "K/N"},      {"approach", "W|S|E|N"}, {"figures", "NAME"}, {"paths", "FILE.csv"},
      {"confidence", "C"},   {"half_width", "E"},     {"relative", "P"},   {"factors", "SHARE=LEVELS"},
      {"limit", "FIGURE<=V"}};
  const auto found = names.find(key);
  return std::string(found == names.end() ? "N" : found->second);
}

std::string Help(const Parameter& parameter) {
  const std::string meaning = SpellMentions(parameter.meaning, OptionSpelling);
  if (parameter.byDefault.empty()) return meaning;
  return fmt::format("{} (default: {})", meaning, parameter.byDefault);
}

}  // namespace

// The tests run from the most special key to the plainest. A dotted key spells the part before the
// dot by the same rules and keeps the rest as it is, so "mixes.W" becomes "--mix W"; "half_width"
// falls through to "--half-width".
std::string OptionSpelling(std::string_view key) {
  if (key.starts_with('-')) return std::string(key);
  if (key == kFiles) return "";
  const std::size_t dot = key.find('.');
  if (dot != std::string_view::npos)
    return OptionSpelling(key.substr(0, dot)) + " " + std::string(key.substr(dot + 1));
  if (const auto repeated = kRepeated.find(key); repeated != kRepeated.end())
    return std::string(repeated->second);
  std::string option = "--" + std::string(key);
  std::replace(option.begin(), option.end(), '_', '-');
  return option;
}

void RequestOptions::AddTo(CLI::App& command, const Parameters& parameters) {
  for (const Parameter& parameter : parameters) {
    auto& declared = *declared_.emplace_back(std::make_unique<Declared>());
    declared.key = parameter.key;
    declared.repeated = kRepeated.contains(parameter.key) || parameter.key == kFiles;
    const std::string name = parameter.key == kFiles ? "files" : OptionSpelling(parameter.key);
    // Texts, which CLI11 takes as they are ("[1]" stays "[1]"). Every value given is handed on,
    // so that the library refuses one taken once and given twice, as it does for every front end.
    declared.option = command.add_option(name, declared.values, Help(parameter));
    declared.option->type_name(ValueName(parameter.key));
    if (parameter.key == kFiles) {
      declared.option->expected(1, -1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    } else {
      declared.option->expected(1)->allow_extra_args(false)->multi_option_policy(
          CLI::MultiOptionPolicy::TakeAll);
    }
    // Which parameters must be given is the library's rule; CLI11 says so in the help.
    if (parameter.byDefault.empty()) declared.option->required();
  }
}

Arguments RequestOptions::Given() const {
  Arguments arguments{Arguments::Syntax::Text, {}};
  for (const auto& declared : declared_) {
    if (declared->option->count() == 0) continue;
    if (!declared->repeated) {
      for (const std::string& value : declared->values)
        arguments.Set(declared->key, GivenValue::OfText(value));
      continue;
    }
    std::vector<GivenValue> items;
    std::string shown;  // each value as given, as a message quotes it
    for (const std::string& value : declared->values) {
      items.push_back(GivenValue::OfText(value));
      shown += (shown.empty() ? "" : " ") + items.back().shown;
    }
    arguments.Set(declared->key, GivenValue::OfList(std::move(items), std::move(shown), "list"));
  }
  return arguments;
}

CLI::Option* RequestOptions::Option(std::string_view key) const {
  for (const auto& declared : declared_) {
    if (declared->key == key) return declared->option;
  }
  // Null for a key that AddTo did not declare.
  return nullptr;
}
