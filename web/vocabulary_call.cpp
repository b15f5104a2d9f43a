#include "web/vocabulary_call.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "control/mix_editor_look.h"
#include "geometry/approach.h"
#include "platform/version.h"
#include "request/vocabulary_json.h"
#include "study/figure_table_json.h"
#include "web/key_spelling.h"
#include "web/link_names.h"

namespace {

using Json = nlohmann::ordered_json;

std::string CssColour(Rgb c) { return fmt::format("rgb({}, {}, {})", c.Red, c.Green, c.Blue); }

// The window's editor of an approach: its row top to bottom, and per field (in their numbers'
// order) its key, caption and colours.
Json EditorJson(Approach a) {
  Json fields = Json::array();
  for (const MixFieldName& field : kMixFields) {
    const BoxColours colours = BoxColoursOf(a, field.field);
    fields.push_back({{"key", field.key},
                      {"caption", field.caption},
                      {"number", FieldNumber(field.field)},
                      {"box", CssColour(colours.box)},
                      {"digits", CssColour(colours.digits)}});
  }
  const auto row = std::find(kEditorOrder.begin(), kEditorOrder.end(), a) - kEditorOrder.begin();
  return {{"row", row}, {"fields", fields}};
}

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
  // The library's approaches, in its order, each with the window's editor the page copies.
  for (std::size_t i = 0; i < kApproaches.size(); ++i)
    vocabulary["approaches"][i]["editor"] = EditorJson(kApproaches[i]);
  vocabulary["link"] = LinkNamesJson();
  vocabulary["version"] = kVersion;
  return vocabulary.dump(-1, ' ', false, Json::error_handler_t::replace);
}
