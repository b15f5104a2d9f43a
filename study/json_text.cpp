#include "study/json_text.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

void Append(std::string& out, const Json& json) {
  switch (json.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : json.items()) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump();
        out += ':';
        Append(out, value);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < json.size(); ++i) {
        if (i > 0) out += ',';
        Append(out, json[i]);
      }
      out += ']';
      return;
    }
    case Json::value_t::number_float: out += RealJsonText(json.get<double>()); return;
    default: out += json.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string RealJsonText(double value) {
  if (!std::isfinite(value)) return "null";
  // {fmt}'s shortest form is Python's repr() to the letter but for a whole real's ".0": the
  // fewest digits that read back as `value`, fixed from 1e-4 up to below 1e16, else d.ddde+XX.
  std::string text = fmt::format("{}", value);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string JsonText(const nlohmann::ordered_json& json) {
  std::string out;
  Append(out, json);
  return out;
}
