#include "study/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

using Json = nlohmann::ordered_json;

// Python's repr() turns to d.ddde+XX below 1e-4 and from 1e16 on.
constexpr int kLeastFixedExponent = -4, kFirstScientificExponent = 16;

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
  char buffer[32];
  // The fewest digits that read back as `value`, as d.ddde±X.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (error != std::errc()) return Json(value).dump();
  const std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = written.find('e');
  const bool negative = written.front() == '-';
  std::string digits;
  for (char c : written.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(written.substr(e + 1)).c_str());

  std::string text = negative ? "-" : "";
  if (exponent < kLeastFixedExponent || exponent >= kFirstScientificExponent) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
  }
  if (exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0') + ".0";
  return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string JsonText(const nlohmann::ordered_json& json) {
  std::string out;
  Append(out, json);
  return out;
}
