#include "web/study_file_calls.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "request/study_file.h"
#include "sim/mix_text.h"
#include "study/input_error.h"
#include "web/given_json.h"
#include "web/module_call.h"
#include "web/page_study.h"

namespace {

using Json = nlohmann::ordered_json;

// A study file's keys are named as the file spells them, the library's.
KeySpelling FileSpelling() {
  return KeySpelling({}, [](std::string_view key) { return std::string(key); });
}

StudyFile StudyOfRequest(const GivenValue& request) {
  const GivenValue& text = FieldOf(request, "text");
  if (text.Given()) {
    if (text.kind != GivenValue::Kind::Text)
      throw InputError("text", fmt::format("must be a study file's text, got {}", text.typeName),
                       InputError::Kind::Type);
    return ReadStudyJson(text.text);
  }
  const GivenValue& file = FieldOf(request, "file");
  if (file.kind != GivenValue::Kind::Map) {
    throw InputError(
        std::string(kStudyFileKey),
        fmt::format("must be a study file's object such as {{\"{}\": {}, \"{}\": \"compare\", ...}}, "
                    "got {}",
                    kStudyFormatKey, kStudyFormat, kStudyNameKey, file.Given() ? file.shown : "nothing"),
        InputError::Kind::Type);
  }
  Arguments given{Arguments::Syntax::Typed, {}};
  for (const auto& [key, value] : file.entries) given.Set(key.text, value);
  return ReadStudy(given);
}

// A value of the file as a field's text: a list's items apart by `items`, a map's entries as
// NAME=VALUE apart by `entries`, and within an entry a factor's levels apart by commas.
std::string FieldText(const Json& value, const std::string& items, const std::string& entries) {
  if (value.is_string()) return value.get<std::string>();
  std::vector<std::string> parts;
  if (value.is_array()) {
    for (const Json& item : value) parts.push_back(FieldText(item, ",", entries));
    return fmt::format("{}", fmt::join(parts, items));
  }
  if (value.is_object()) {
    for (const auto& [name, item] : value.items()) parts.push_back(name + "=" + FieldText(item, ",", ","));
    return fmt::format("{}", fmt::join(parts, entries));
  }
  return value.dump();
}

}  // namespace

std::string StudyReadCall(const GivenValue& request, KeySpelling& spelling) {
  spelling = FileSpelling();
  const StudyFile study = StudyOfRequest(request);
  // Read whole as the page would play it, for every refusal of the study's request now.
  MakePageStudy(*study.kind, study.arguments, false);
  Json file = Json::parse(StudyFileText(*study.kind, study.arguments, std::nullopt));
  file.erase(std::string(kStudyFormatKey));
  file.erase(std::string(kStudyNameKey));
  const GivenParameter threads = ParameterOf(study.arguments, "threads");
  if (threads.Given() && threads.value.kind == GivenValue::Kind::Whole) file["threads"] = threads.value.whole;
  Json options = Json::object(), fields = Json::object();
  for (const auto& [key, value] : file.items()) options[ScriptSpelling(key)] = value;
  const std::string mixesKey(study.kind->windowMixesKey);
  if (!file.contains(mixesKey)) {
    Json mixes = Json::object();
    for (const auto& [approach, mix] : WindowMixesFor(*study.kind, study.arguments, DefaultMixSet()))
      mixes[std::string(1, ApproachLetter(approach))] = MixText(mix);
    if (!mixes.empty()) file[mixesKey] = mixes;
  }
  for (const Parameter& parameter : study.kind->parameters()) {
    // A factor a line, and a scenario B a line with its approaches apart by commas.
    const bool lines = study.kind->TakesLines(parameter.key);
    const std::string entries = lines && !study.kind->WholeLines(parameter.key) ? "\n"
                                : study.kind->HoldsCommas(parameter.key)        ? ","
                                                                                : " ";
    fields[ScriptSpelling(parameter.key)] =
        file.contains(parameter.key) ? FieldText(file[parameter.key], lines ? "\n" : " ", entries) : "";
  }
  return Json{{"study", study.kind->name}, {"options", options}, {"fields", fields}}.dump(
      -1, ' ', false, Json::error_handler_t::replace);
}
