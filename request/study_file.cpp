#include "request/study_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "request/parameter.h"
#include "request/value_reading.h"
#include "sim/mix_text.h"
#include "study/input_error.h"

namespace {

using Json = nlohmann::ordered_json;

// What a message shows of a value: its JSON, cut short.
constexpr std::size_t kLongestShown = 60;
std::string ShownOf(const Json& json) {
  std::string shown = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (shown.size() > kLongestShown) shown = shown.substr(0, kLongestShown - 3) + "...";
  return shown;
}

GivenValue GivenOfJson(const Json& json, const std::string& key, int depth) {
  if (depth > kMostStudyDepth)
    throw InputError(key, fmt::format("nests deeper than {} levels", kMostStudyDepth),
                     InputError::Kind::Type);
  switch (json.type()) {
    case Json::value_t::null: return GivenValue::Absent();
    case Json::value_t::boolean: return GivenValue::OfFlag(json.get<bool>(), ShownOf(json), "boolean");
    case Json::value_t::number_integer:
      return GivenValue::OfWhole(json.get<std::int64_t>(), ShownOf(json), "number");
    case Json::value_t::number_unsigned: {
      const auto value = json.get<std::uint64_t>();  // beyond 64 signed bits: saturated
      const auto most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return GivenValue::OfWhole(static_cast<std::int64_t>(std::min(value, most)), ShownOf(json), "number");
    }
    case Json::value_t::number_float:  // 1e3 too, as Python's json reads it
      return GivenValue::OfReal(json.get<double>(), ShownOf(json), "number with a fraction or an exponent");
    case Json::value_t::string: return GivenValue::OfText(json.get<std::string>(), ShownOf(json), "string");
    case Json::value_t::array: {
      std::vector<GivenValue> items;
      for (const Json& item : json) items.push_back(GivenOfJson(item, key, depth + 1));
      return GivenValue::OfList(std::move(items), ShownOf(json), "array");
    }
    case Json::value_t::object: {
      std::vector<std::pair<GivenValue, GivenValue>> entries;
      for (const auto& [name, item] : json.items()) {
        entries.emplace_back(GivenValue::OfText(name, Json(name).dump(), "string"),
                             GivenOfJson(item, fmt::format("{}.{}", key, name), depth + 1));
      }
      return GivenValue::OfMap(std::move(entries), ShownOf(json), "object");
    }
    default: return GivenValue::OfOther(ShownOf(json), "binary");
  }
}

// A JSON object whose keys are each given once at every level: a second would silently win.
Json ParseStudyJson(std::string_view text) {
  std::vector<std::vector<std::string>> keys;
  const Json::parser_callback_t once = [&keys](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) keys.emplace_back();
    if (event == Json::parse_event_t::object_end) keys.pop_back();
    if (event == Json::parse_event_t::key && !keys.empty()) {
      const std::string key = parsed.get<std::string>();
      if (std::find(keys.back().begin(), keys.back().end(), key) != keys.back().end()) RefuseGivenTwice(key);
      keys.back().push_back(key);
    }
    return true;
  };
  Json json;
  try {
    json = Json::parse(text.begin(), text.end(), once);
  } catch (const Json::parse_error& e) {
    // nlohmann's words after its own prefix: "syntax error while parsing value - ..."
    std::string what = e.what();
    const std::size_t cut = what.find("] ");
    throw InputError(std::string(kStudyFileKey),
                     fmt::format("is no JSON: {}", cut == std::string::npos ? what : what.substr(cut + 2)));
  }
  if (!json.is_object())
    throw InputError(
        std::string(kStudyFileKey),
        fmt::format("must be one JSON object such as {{\"{}\": {}, \"{}\": \"compare\", ...}}, got {}",
                    kStudyFormatKey, kStudyFormat, kStudyNameKey, ShownOf(json)),
        InputError::Kind::Type);
  return json;
}

std::string StudyNames() {
  std::vector<std::string_view> names;
  for (const StudyKind& study : StudyKinds()) names.push_back(study.name);
  return fmt::format("{}", fmt::join(names, ", "));
}

// A value given as text (the command line's, a link's) as the file spells it: a whole number
// or a real where the text is one, the mixes of approaches ("W=60/20/13") as a map of them, and
// any other text as it is; a repeated option's values as a list, or a map where they are mixes.
Json TextAsJson(const std::string& text) {
  const GivenValue value = GivenValue::OfText(text);
  const GivenParameter given{"", value, Arguments::Syntax::Text};
  try {
    return ReadAnyWhole(given);
  } catch (const InputError&) {
  }
  try {
    return ReadReal(given, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  } catch (const InputError&) {
  }
  return text;
}

// Texts of the command line's NAME=VALUE, each name once, such as mixes ("W=60/20/13") or a
// design's factors ("W.straight=0:100:10"): the map of them that the file's reader takes.
std::optional<Json> MixesAsJson(const std::vector<GivenValue>& items) {
  const auto isName = [](std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
  };
  Json mixes = Json::object();
  for (const GivenValue& item : items) {
    if (item.kind != GivenValue::Kind::Text) return std::nullopt;
    const std::size_t equals = item.text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::string name = item.text.substr(0, equals);
    if (!isName(name) || mixes.contains(name)) return std::nullopt;
    mixes[name] = item.text.substr(equals + 1);
  }
  return mixes;
}

// The command line's several scenarios ("W=60/20/13", "B2:W=80/10/7"): a list of their maps.
std::optional<Json> ScenariosAsJson(const std::vector<GivenValue>& items) {
  std::vector<std::vector<GivenValue>> scenarios;
  bool numbered = false;
  for (const GivenValue& item : items) {
    if (item.kind != GivenValue::Kind::Text) return std::nullopt;
    std::size_t number = 1, colon = item.text.find(':');
    std::string mix = item.text;
    if (item.text.starts_with('B') && colon != std::string::npos && colon > 1 && colon < 5) {
      number = 0;
      for (std::size_t i = 1; i < colon; ++i) {
        if (item.text[i] < '0' || item.text[i] > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(item.text[i] - '0');
      }
      mix = item.text.substr(colon + 1);
      numbered = true;
    }
    if (number == 0) return std::nullopt;
    if (scenarios.size() < number) scenarios.resize(number);
    scenarios[number - 1].push_back(GivenValue::OfText(mix));
  }
  if (!numbered) return std::nullopt;
  Json list = Json::array();
  for (const std::vector<GivenValue>& scenario : scenarios) {
    const std::optional<Json> mixes = scenario.empty() ? std::nullopt : MixesAsJson(scenario);
    if (!mixes) return std::nullopt;
    list.push_back(*mixes);
  }
  return list;
}

Json AsJson(const GivenValue& value, Arguments::Syntax syntax) {
  const bool text = syntax == Arguments::Syntax::Text;
  switch (value.kind) {
    case GivenValue::Kind::Flag: return value.flag;
    case GivenValue::Kind::Whole: return value.whole;
    case GivenValue::Kind::Real: return value.real;
    case GivenValue::Kind::Text:
      if (!text) return value.text;
      if (const auto mixes = MixesAsJson({value})) return *mixes;
      return TextAsJson(value.text);
    case GivenValue::Kind::List: {
      if (text && !value.items.empty()) {
        if (const auto mixes = MixesAsJson(value.items)) return *mixes;
        if (const auto scenarios = ScenariosAsJson(value.items)) return *scenarios;
      }
      Json list = Json::array();
      for (const GivenValue& item : value.items) list.push_back(AsJson(item, syntax));
      return list;
    }
    case GivenValue::Kind::Map: {
      Json map = Json::object();
      for (const auto& [key, item] : value.entries) map[key.text] = AsJson(item, syntax);
      return map;
    }
    default: return nullptr;
  }
}

}  // namespace

const StudyKind& StudyKindNamed(std::string_view name) {
  const GivenValue value = GivenValue::OfText(std::string(name));
  return StudyNamed({std::string(kStudyNameKey), value, Arguments::Syntax::Typed});
}

StudyFile ReadStudy(const Arguments& given) {
  const std::string formatKey(kStudyFormatKey), nameKey(kStudyNameKey);
  const GivenParameter format = ParameterOf(given, formatKey);
  if (!format.Given())
    throw InputError(formatKey, fmt::format("must be given: the study file's format, {}", kStudyFormat),
                     InputError::Kind::Type);
  if (ReadWhole(format, 0, std::numeric_limits<std::int64_t>::max()) != kStudyFormat)
    RefuseValue(format, fmt::format("must be {}, the format this version reads and writes", kStudyFormat));
  const GivenParameter name = ParameterOf(given, nameKey);
  if (!name.Given())
    throw InputError(nameKey, fmt::format("must be given: the name of the study, one of {}", StudyNames()),
                     InputError::Kind::Type);
  StudyFile study{&StudyNamed(name), {given.syntax, {}}};
  for (const auto& [key, value] : given.values) {
    if (key != formatKey && key != nameKey) study.arguments.Set(key, value);
  }
  RefuseUnknownKeys(study.arguments, study.kind->parameters(), study.kind->name);
  RequireGiven(study.arguments, study.kind->parameters());
  return study;
}

StudyFile ReadStudyJson(std::string_view text) {
  const Json json = ParseStudyJson(text);
  Arguments given{Arguments::Syntax::Typed, {}};
  for (const auto& [key, value] : json.items()) given.Set(key, GivenOfJson(value, key, 1));
  return ReadStudy(given);
}

std::string StudyFileText(const StudyKind& kind, const Arguments& arguments,
                          std::optional<std::uint32_t> firstSeed) {
  Json file{{kStudyFormatKey, kStudyFormat}, {kStudyNameKey, kind.name}};
  for (const Parameter& parameter : kind.parameters()) {
    if (parameter.key == "threads") continue;
    if (parameter.key == "seed" && firstSeed) {
      file["seed"] = *firstSeed;
      continue;
    }
    const GivenValue& value = arguments.Of(parameter.key);
    if (value.Given()) file[parameter.key] = AsJson(value, arguments.syntax);
  }
  return file.dump(2) + "\n";
}
