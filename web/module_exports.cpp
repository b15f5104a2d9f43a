// vok_call, the page's one machine interface, with every call of the module: those that need
// no browser (web/module_call.h) and the window's (web/window_calls.h).
#include <emscripten.h>

#include <span>
#include <vector>

#include "web/malloced_text.h"
#include "web/module_call.h"
#include "web/window_calls.h"

namespace {

constexpr NamedCall kWindowCalls[] = {
    {"link_read", LinkReadCall},
    {"link", LinkCall},
    {"status", StatusCall},
    {"mixes", MixesCall},
    {"last_run", LastRunCall},
    {"text_boxes", TextBoxesCall},
    {"window_mixes", WindowMixesCall},
};

std::span<const NamedCall> AllCalls() {
  static const std::vector<NamedCall> calls = [] {
    std::vector<NamedCall> all(CoreCalls().begin(), CoreCalls().end());
    all.insert(all.end(), std::begin(kWindowCalls), std::end(kWindowCalls));
    return all;
  }();
  return calls;
}

}  // namespace

extern "C" {

// The reply to a request, both JSON; the caller frees the reply.
EMSCRIPTEN_KEEPALIVE char* vok_call(const char* requestJson) {
  return MallocedText(ModuleReply(requestJson == nullptr ? "" : requestJson, AllCalls()));
}

}  // extern "C"
