// The page's one machine interface: vok_call takes a request as JSON and answers JSON, an
// error always as {"error": {"parameter", "message"}} (see web/README.md).
#include "web/module_call.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "study/input_error.h"
#include "web/given_json.h"
#include "web/malloced_text.h"
#include "web/study_calls.h"
#include "web/window_calls.h"

namespace {

using Json = nlohmann::ordered_json;

struct NamedCall {
  std::string_view name;
  ModuleCall call;
};
constexpr NamedCall kCalls[] = {
    {"vocabulary", VocabularyCall},
    {"run", RunCall},
    {"study_begin", StudyBeginCall},
    {"study_next", StudyNextCall},
    {"rows", RowsCall},
    {"fold", FoldCall},
    {"study_end", StudyEndCall},
    {"study_csv", StudyCsvCall},
    {"study_cancel", StudyCancelCall},
    {"window_mixes", WindowMixesCall},
    {"link_read", LinkReadCall},
    {"link", LinkCall},
    {"status", StatusCall},
    {"mixes", MixesCall},
    {"last_run", LastRunCall},
    {"text_boxes", TextBoxesCall},
};

ModuleCall CallNamed(const GivenValue& name) {
  const auto* found = std::find_if(std::begin(kCalls), std::end(kCalls),
                                   [&name](const NamedCall& call) { return call.name == name.text; });
  if (found != std::end(kCalls)) return found->call;
  std::vector<std::string_view> names;
  for (const NamedCall& call : kCalls) names.push_back(call.name);
  throw InputError("call", fmt::format("is no call of the module; it takes {}, got {}",
                                       fmt::join(names, ", "), name.Given() ? name.shown : "none"));
}

std::string ErrorReply(const std::string& parameter, const std::string& message) {
  return Json{{"error", {{"parameter", parameter}, {"message", message}}}}.dump(
      -1, ' ', false, Json::error_handler_t::replace);
}

std::string Reply(const char* requestJson) {
  KeySpelling spelling = ScriptNames({});
  try {
    const GivenValue request = GivenValueOfJson(requestJson == nullptr ? "" : requestJson, "request");
    return CallNamed(FieldOf(request, "call"))(request, spelling);
  } catch (const InputError& error) {
    return ErrorReply(spelling(error.Parameter()), error.Worded(spelling));
  } catch (const std::exception& error) {
    return ErrorReply("", error.what());
  }
}

}  // namespace

Arguments ArgumentsOfOptions(const GivenValue& request, KeySpelling& spelling) {
  const GivenValue& options = FieldOf(request, "options");
  const bool text = FieldOf(request, "syntax").text == "text";
  Arguments arguments{text ? Arguments::Syntax::Text : Arguments::Syntax::Typed, {}};
  if (options.kind != GivenValue::Kind::Map) {
    throw InputError("options",
                     fmt::format("must be an object of options by name, got {}",
                                 options.typeName.empty() ? "nothing" : options.typeName),
                     InputError::Kind::Type);
  }
  for (const auto& [name, value] : options.entries) arguments.Set(spelling.KeyOf(name.text), value);
  return arguments;
}

extern "C" {

// The reply to a request, both JSON; the caller frees the reply.
EMSCRIPTEN_KEEPALIVE char* vok_call(const char* requestJson) { return MallocedText(Reply(requestJson)); }

}  // extern "C"
