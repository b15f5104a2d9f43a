#include "web/vocabulary_call.h"

#include <nlohmann/json.hpp>

#include "platform/version.h"
#include "request/vocabulary_json.h"
#include "study/figure_table_json.h"
#include "web/key_spelling.h"
#include "web/link_names.h"

namespace {

using Json = nlohmann::ordered_json;

Json LinkNamesJson() {
  Json names = Json::array();
  for (const LinkName& name : LinkNames()) {
    names.push_back({{"name", name.name},
                     {"key", name.key},
                     {"old", name.oldName.empty() ? Json() : Json(name.oldName)},
                     {"meaning", name.meaning}});
  }
  return names;
}

}  // namespace

std::string VocabularyCall(const GivenValue&, KeySpelling&) {
  Json vocabulary = VocabularyJson(ScriptSpelling);
  vocabulary["figures"] = FigureTableJson();
  vocabulary["link"] = LinkNamesJson();
  vocabulary["version"] = kVersion;
  return vocabulary.dump(-1, ' ', false, Json::error_handler_t::replace);
}
