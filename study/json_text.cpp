#include "study/json_text.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// A real's text, appended: {fmt}'s shortest form is Python's repr() to the letter but for a
// whole real's ".0": the fewest digits that read back as `value`, fixed from 1e-4 up to below
// 1e16, else d.ddde+XX.
void AppendReal(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];  // the longest, such as -2.2250738585072014e-308, has 24
  const auto written = fmt::format_to_n(text, sizeof text, "{}", value);
  out.append(text, written.out);
  if (std::string_view(text, static_cast<std::size_t>(written.out - text)).find_first_of(".e") ==
      std::string_view::npos)
    out += ".0";
}

template <typename Whole>
void AppendWhole(std::string& out, Whole value) {
  char text[24];
  out.append(text, fmt::format_to_n(text, sizeof text, "{}", value).out);
}

void Append(std::string& out, const Json& json) {
  switch (json.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : json.get_ref<const Json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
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
    case Json::value_t::number_float: AppendReal(out, json.get<double>()); return;
    case Json::value_t::number_integer: AppendWhole(out, json.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: AppendWhole(out, json.get<std::uint64_t>()); return;
    case Json::value_t::string: AppendJsonString(out, json.get_ref<const std::string&>()); return;
    default: out += json.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

void AppendJsonString(std::string& out, const std::string& text) {
  // dump() quotes each through a serializer of its own, slow for a design's thousands of keys
  // (above all in the page); ASCII, all that the studies write, is quoted here as dump() does.
  const std::size_t from = out.size();
  out += '"';
  std::size_t plain = 0;  // where the characters not yet appended begin
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') continue;
    if (byte >= 0x80) {  // UTF-8: checked, and an invalid sequence replaced, as dump() does it
      out.resize(from);
      out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
    }
  }
  out.append(text, plain);
  out += '"';
}

std::string RealJsonText(double value) {
  std::string text;
  AppendReal(text, value);
  return text;
}

std::string JsonText(const nlohmann::ordered_json& json) {
  std::string out;
  Append(out, json);
  return out;
}
