#include "request/study_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "request/compare_request.h"
#include "request/design_request.h"
#include "request/mixes_reading.h"
#include "request/parameter.h"
#include "request/sweep_request.h"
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

// A number as the file spells it: a whole one whole (1.0 as 1, as the command line writes it),
// so that a number is the same bytes whichever front end gave it.
Json NumberJson(double value) {
  constexpr double kLargestExactWhole = 9007199254740992.0;  // 2^53
  if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) <= kLargestExactWhole)
    return static_cast<std::int64_t>(value);
  return value;
}

// A value of no form of its own: a number as a number (from a text where values are text, the
// command line's and a link's), any other text as it is, a list or a map item by item.
Json ValueJson(const GivenValue& value, Arguments::Syntax syntax) {
  switch (value.kind) {
    case GivenValue::Kind::Flag: return value.flag;
    case GivenValue::Kind::Whole: return value.whole;
    case GivenValue::Kind::Real: return NumberJson(value.real);
    case GivenValue::Kind::Text: {
      if (syntax == Arguments::Syntax::Typed) return value.text;
      const GivenParameter given{"", value, syntax};
      try {
        return ReadAnyWhole(given);
      } catch (const InputError&) {
      }
      try {
        return NumberJson(
            ReadReal(given, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
      } catch (const InputError&) {
      }
      return value.text;
    }
    case GivenValue::Kind::List: {
      Json list = Json::array();
      for (const GivenValue& item : value.items) list.push_back(ValueJson(item, syntax));
      return list;
    }
    case GivenValue::Kind::Map: {
      Json map = Json::object();
      for (const auto& [key, item] : value.entries) map[key.text] = ValueJson(item, syntax);
      return map;
    }
    default: return nullptr;
  }
}

// The approaches named, in the order W, S, E, N, each with its mix as "S/R/E" text.
Json MixesJson(const MixesReading& reading) {
  Json mixes = Json::object();
  for (Approach a : kApproaches) {
    if (std::find(reading.named.begin(), reading.named.end(), a) != reading.named.end())
      mixes[std::string(1, ApproachLetter(a))] = MixText(reading.mixes[a]);
  }
  return mixes;
}

// A design factor's levels: FROM:LAST:STEP where three or more are evenly apart, else their list.
Json LevelsJson(const std::vector<int>& levels) {
  const bool even =
      levels.size() >= 3 && std::adjacent_find(levels.begin(), levels.end() - 1, [&](int a, int b) {
                              return b - a != levels[1] - levels[0];
                            }) == levels.end() - 1;
  if (even) return fmt::format("{}:{}:{}", levels.front(), levels.back(), levels[1] - levels[0]);
  return levels;
}

// A parameter's value in the one form the file gives it, whichever spelling it came in (text,
// numbers, tuples, lists or maps): mixes as maps of "S/R/E" texts, one scenario B as such a
// map and several as a list of them, Straight shares as FROM:TO:STEP, figures as a list of
// names, numbers as numbers. The values were read before, so none is refused here.
Json CanonicalJson(const GivenParameter& given) {
  if (given.key == "mixes" || given.key == "a") return MixesJson(ReadMixes(given));
  if (given.key == "b") {
    const std::vector<MixesReading> scenarios = ReadScenariosB(given);
    if (scenarios.size() == 1) return MixesJson(scenarios.front());
    Json list = Json::array();
    for (const MixesReading& scenario : scenarios) list.push_back(MixesJson(scenario));
    return list;
  }
  if (given.key == "straight") {
    const std::vector<int> shares = ReadSweepShares(given).Shares();
    const int step = shares.size() > 1 ? shares[1] - shares[0] : 1;
    return fmt::format("{}:{}:{}", shares.front(), shares.back(), step);
  }
  if (given.key == "factors") {
    Json factors = Json::object();
    for (const DesignFactor& factor : ReadDesignFactors(given))
      factors[factor.Name()] = LevelsJson(factor.levels);
    return factors;
  }
  if (given.key == "figures" && given.value.kind != GivenValue::Kind::List)
    return Json::array({ValueJson(given.value, given.syntax)});
  return ValueJson(given.value, given.syntax);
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

std::string StudyFileTooLarge() {
  return fmt::format("is larger than {} bytes, which no study file is", kLargestStudyFile);
}

StudyFile ReadStudyJson(std::string_view text) {
  if (text.size() > kLargestStudyFile) throw InputError(std::string(kStudyFileKey), StudyFileTooLarge());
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
    const GivenParameter given = ParameterOf(arguments, parameter.key);
    if (given.Given()) file[parameter.key] = CanonicalJson(given);
  }
  return file.dump(2) + "\n";
}
