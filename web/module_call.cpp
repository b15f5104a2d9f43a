// The page's one machine interface: vok_call takes a request as JSON and answers JSON, an
// error always as {"error": {"parameter", "message"}} (see web/README.md).
#include "web/module_call.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "study/input_error.h"
#include "web/given_json.h"
#include "web/study_calls.h"
#include "web/study_file_calls.h"
#include "web/vocabulary_call.h"

namespace {

using Json = nlohmann::ordered_json;

// The order here is the order in which the message for an unknown call lists the names.
constexpr NamedCall kCoreCalls[] = {
    {"vocabulary", VocabularyCall},  {"run", RunCall},
    {"study_begin", StudyBeginCall}, {"study_block", StudyBlockCall},
    {"scenarios", ScenariosCall},    {"rows", RowsCall},
    {"totals", TotalsCall},          {"fold", FoldCall},
    {"study_stop", StudyStopCall},   {"study_end", StudyEndCall},
    {"study_csv", StudyCsvCall},     {"study_file", StudyFileCall},
    {"study_read", StudyReadCall},
};

// Matches the whole name exactly; a request without "call" is told it gave none.
ModuleCall CallNamed(const GivenValue& name, std::span<const NamedCall> calls) {
  const auto found = std::find_if(calls.begin(), calls.end(),
                                  [&name](const NamedCall& call) { return call.name == name.text; });
  if (found != calls.end()) return found->call;
  std::vector<std::string_view> names;
  for (const NamedCall& call : calls) names.push_back(call.name);
  throw InputError("call", fmt::format("is no call of the module; it takes {}, got {}",
                                       fmt::join(names, ", "), name.Given() ? name.shown : "none"));
}

// Runs inside ModuleReply's handlers, where a throw would escape to the caller, so bytes that are
// not UTF-8 are replaced instead of refused.
std::string ErrorReply(const std::string& parameter, const std::string& message) {
  return Json{{"error", {{"parameter", parameter}, {"message", message}}}}.dump(
      -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ModuleReply(std::string_view requestJson, std::span<const NamedCall> calls) {
  // Declared outside the try so that the handlers can use it. It starts with no names; the call
  // receives it by reference and may set its own before it throws.
  KeySpelling spelling = ScriptNames({});
  try {
    const GivenValue request = GivenValueOfJson(requestJson, "request");
    if (request.kind != GivenValue::Kind::Map) {
      throw InputError("request", fmt::format("must be an object {{\"call\": ...}}, got {}", request.shown),
                       InputError::Kind::Type);
    }
    return CallNamed(FieldOf(request, "call"), calls)(request, spelling);
  } catch (const InputError& error) {
    // Both the parameter and the message go through the spelling as the call left it.
    return ErrorReply(spelling(error.Parameter()), error.Worded(spelling));
  } catch (const std::exception& error) {
    // Other failures belong to no parameter, so theirs is empty.
    return ErrorReply("", error.what());
  }
}

std::span<const NamedCall> CoreCalls() { return kCoreCalls; }

Arguments ArgumentsOfOptions(const GivenValue& request, KeySpelling& spelling) {
  const GivenValue& options = FieldOf(request, "options");
  // Exactly "text" selects text; a missing or different syntax means typed values.
  const bool text = FieldOf(request, "syntax").text == "text";
  Arguments arguments{text ? Arguments::Syntax::Text : Arguments::Syntax::Typed, {}};
  // Options are required even when there are none to give: an empty object passes, while a missing
  // one is refused as "nothing" and null as "null".
  if (options.kind != GivenValue::Kind::Map) {
    throw InputError("options",
                     fmt::format("must be an object of options by name, got {}",
                                 options.typeName.empty() ? "nothing" : options.typeName),
                     InputError::Kind::Type);
  }
  // KeyOf records the given names in the caller's spelling, not in a copy, so a later error can
  // name a parameter as the request did.
  for (const auto& [name, value] : options.entries) arguments.Set(spelling.KeyOf(name.text), value);
  return arguments;
}
