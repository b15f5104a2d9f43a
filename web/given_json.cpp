/*
 * Turns JSON text into a tree of GivenValues in one pass of a SAX parser. The builder keeps a
 * stack of the arrays and objects still open; a finished value goes through Add into the innermost
 * one, or becomes the root when none is open. Texts travel with the values, so a container's text
 * is joined from its parts as it closes. Closing an object is also where the one-entry form for
 * values JSON lacks gives way to the value it stands for.
 */
#include "web/given_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "study/input_error.h"

namespace {

using ReaderJson = nlohmann::json;

// The length is spelled out because the key begins with a NUL, where a plain C string would end.
constexpr std::string_view kUnsentKey{"\0js", 3};
// Exact as a double, unlike the largest 64-bit integer, which would round up to it. So 2^63 itself
// must saturate, while -2^63 still fits.
constexpr double kTwoTo63 = 9223372036854775808.0;

// The replace handler puts U+FFFD for bytes that are not UTF-8, where the default one would throw.
std::string JsonText(const std::string& text) {
  return ReaderJson(text).dump(-1, ' ', false, ReaderJson::error_handler_t::replace);
}

// The kind stays the default one, as in what FieldOf returns for a missing name; only the texts
// tell null from absent.
GivenValue NullValue() {
  GivenValue value;
  value.shown = "null";
  value.typeName = "null";
  return value;
}

GivenValue WholeOf(std::int64_t whole, std::string shown) {
  return GivenValue::OfWhole(whole, std::move(shown), "number");
}

// JavaScript has one kind of number: an integral one is whole however it was written.
GivenValue NumberOf(double value, const std::string& shown) {
  // Infinity equals its own truncation, so without the finite test it would pass for a whole
  // number.
  if (!std::isfinite(value) || value != std::trunc(value)) return GivenValue::OfReal(value, shown, "number");
  // Both bounds come before the cast, which is undefined outside 64 bits: 1e19 becomes the largest
  // integer, still shown as 1e19.
  if (value >= kTwoTo63) return WholeOf(std::numeric_limits<std::int64_t>::max(), shown);
  if (value < -kTwoTo63) return WholeOf(std::numeric_limits<std::int64_t>::min(), shown);
  return WholeOf(static_cast<std::int64_t>(value), shown);
}

// A BigInt by its decimal digits: whole, saturated beyond 64 bits.
GivenValue BigIntOf(const std::string& digits) {
  std::int64_t whole = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, whole);
  // Digits beyond 64 bits are still read to the end, so only malformed text such as "12x" stops
  // early. Empty text stops at its end too and needs its own test.
  if (digits.empty() || stop != end) return GivenValue::OfOther(digits + "n", "bigint");
  if (error == std::errc::result_out_of_range) {
    whole = digits.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
  }
  return GivenValue::OfWhole(whole, digits + "n", "bigint");
}

// {"\u0000js": {"type", "text"}}: what the script gave where JSON has no value for it.
std::optional<GivenValue> UnsentValue(const GivenValue& map) {
  if (map.entries.size() != 1 || map.entries[0].first.text != kUnsentKey) return std::nullopt;
  const GivenValue& about = map.entries[0].second;
  const std::string type = FieldOf(about, "type").text, text = FieldOf(about, "text").text;
  if (type == "bigint") return BigIntOf(text);
  // NaN stands for whichever number it was; only the text tells one from another.
  if (type == "number") return GivenValue::OfReal(std::nan(""), text, "number");
  return GivenValue::OfOther(text, type);
}

// Builds the value while the parser reads the text: numbers keep the text they were written as.
class GivenValueBuilder final : public nlohmann::json_sax<ReaderJson> {
 public:
  GivenValue Take() { return std::move(root_); }
  const std::string& Problem() const { return problem_; }

  bool null() override { return Add(NullValue()); }
  bool boolean(bool value) override {
    return Add(GivenValue::OfFlag(value, value ? "true" : "false", "boolean"));
  }
  bool number_integer(number_integer_t value) override { return Add(WholeOf(value, std::to_string(value))); }
  bool number_unsigned(number_unsigned_t value) override {
    // Capped before the cast, so 9223372036854775808 becomes ...807 but is shown as written.
    // Integers beyond 64 unsigned bits arrive through number_float.
    const auto most = static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
    return Add(WholeOf(static_cast<std::int64_t>(std::min(value, most)), std::to_string(value)));
  }
  bool number_float(number_float_t value, const string_t& text) override {
    return Add(NumberOf(value, text));
  }
  bool string(string_t& text) override { return Add(GivenValue::OfText(text, JsonText(text), "string")); }
  bool binary(binary_t&) override { return false; }  // never in JSON text
  bool start_object(std::size_t) override { return Begin(GivenValue::OfMap({}, "", "object")); }
  bool key(string_t& name) override {
    // Waits in the open object until Add pairs it with its value; a nested container has its own
    // slot, so it cannot overwrite this one.
    open_.back().key = GivenValue::OfText(name, JsonText(name), "string");
    return true;
  }
  bool end_object() override { return End('{', '}'); }
  bool start_array(std::size_t) override { return Begin(GivenValue::OfList({}, "", "array")); }
  bool end_array() override { return End('[', ']'); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    problem_ = error.what();
    return false;
  }

 private:
  // An array or object whose closing bracket is still to come, with the texts of its elements so
  // far.
  struct Unfinished {
    GivenValue value;
    GivenValue key;  // of the next entry of a map
    std::vector<std::string> parts;
  };

  bool Add(GivenValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Unfinished& parent = open_.back();
    if (parent.value.kind == GivenValue::Kind::List) {
      // The text is copied before the value is moved away below.
      parent.parts.push_back(value.shown);
      parent.value.items.push_back(std::move(value));
    } else {
      parent.parts.push_back(parent.key.shown + ":" + value.shown);
      parent.value.entries.emplace_back(std::move(parent.key), std::move(value));
    }
    return true;
  }

  bool Begin(GivenValue value) {
    // Tested before the push, so 64 may be open and the 65th is refused. Returning false stops the
    // parser without a parse_error call, so the message is set here.
    if (open_.size() >= static_cast<std::size_t>(kMostJsonDepth)) {
      problem_ = fmt::format("nested deeper than {} arrays and objects", kMostJsonDepth);
      return false;
    }
    open_.push_back({std::move(value), {}, {}});
    return true;
  }

  // The value's text as JSON.stringify writes it: no spaces.
  bool End(char first, char last) {
    // Off the stack before Add runs, so that the value lands in its parent and not in itself.
    Unfinished done = std::move(open_.back());
    open_.pop_back();
    std::string shown(1, first);
    for (std::size_t i = 0; i < done.parts.size(); ++i) shown += (i ? "," : "") + done.parts[i];
    done.value.shown = shown + last;
    if (done.value.kind == GivenValue::Kind::Map) {
      // An object holding type "bigint" and text "5" under the key thus reaches its parent as the
      // whole number 5, shown as 5n.
      if (std::optional<GivenValue> unsent = UnsentValue(done.value)) return Add(std::move(*unsent));
    }
    return Add(std::move(done.value));
  }

  GivenValue root_;
  std::vector<Unfinished> open_;
  std::string problem_;
};

}  // namespace

GivenValue GivenValueOfJson(std::string_view json, const std::string& parameter) {
  GivenValueBuilder builder;
  // False both for malformed text, trailing text included, and for a callback that stopped the
  // parse.
  if (!ReaderJson::sax_parse(json, &builder)) {
    throw InputError(parameter, "must be JSON: " + builder.Problem(), InputError::Kind::Type);
  }
  return builder.Take();
}

const GivenValue& FieldOf(const GivenValue& map, std::string_view name) {
  // Static, so the reference outlives the call; a found value's reference lasts only as long as
  // the map. Of duplicate names the first is found.
  static const GivenValue absent;
  for (const auto& [key, value] : map.entries) {
    if (key.text == name) return value;
  }
  return absent;
}
