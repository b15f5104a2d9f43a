/*
 * Turns one parameter's value into a number, a text or a list, for front ends that give typed
 * values and for those that give text. A text can stand for a number only in Text syntax; a typed
 * text where a number belongs is refused by its kind. Refusals go through RefuseKind and
 * RefuseValue, which throw, so a reader needs no result after calling them.
 */
#include "request/value_reading.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "study/input_error.h"
#include "study/number_from_chars.h"

namespace {

bool IsDecimalDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number from decimal digits, saturated beyond 64 bits.
std::int64_t DecimalValue(std::string_view digits) {
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // On overflow from_chars leaves `value` at 0. Without this test a number of 30 digits would read
  // as 0 and pass a range that starts there.
  return error == std::errc::result_out_of_range ? std::numeric_limits<std::int64_t>::max() : value;
}

// A real written as the command line takes it: digits with an optional point and exponent.
std::optional<double> DecimalReal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The first character alone rules out a sign, "nan" and "inf"; the test for an empty text must
  // come before it is looked at.
  const bool startsWell = !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
  const auto [stop, error] = NumberFromChars(text.data(), end, value);
  // The whole text must be used up, so "5x" is no number.
  if (!startsWell || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool IsText(const GivenParameter& given) { return given.syntax == Arguments::Syntax::Text; }

}  // namespace

// GivenParameter holds its value by reference, so the result must not outlive `arguments`.
GivenParameter ParameterOf(const Arguments& arguments, const std::string& key) {
  return {key, arguments.Of(key), arguments.syntax};
}

void RefuseKind(const GivenParameter& given, std::string_view expected) {
  throw InputError(given.key, fmt::format("must be {}, got {}", expected, given.value.typeName),
                   InputError::Kind::Type);
}

void RefuseValue(const GivenParameter& given, std::string_view problem) {
  throw InputError(given.key, fmt::format("{}, got {}", problem, given.value.shown));
}

std::int64_t ReadAnyWhole(const GivenParameter& given) {
  const GivenValue& value = given.value;
  if (value.kind == GivenValue::Kind::Whole) return value.whole;
  if (value.kind == GivenValue::Kind::Text && IsText(given)) {
    if (!IsDecimalDigits(value.text)) RefuseValue(given, "must be a whole number in decimal digits");
    return DecimalValue(value.text);
  }
  RefuseKind(given, "a whole number");
}

// A number beyond 64 bits arrives as the largest one and fails any `most` below that.
std::int64_t ReadWhole(const GivenParameter& given, std::int64_t least, std::int64_t most) {
  const std::int64_t value = ReadAnyWhole(given);
  if (value < least || value > most)
    RefuseValue(given, fmt::format("must be a whole number from {} to {}", least, most));
  return value;
}

double ReadReal(const GivenParameter& given, double low, double high, bool highIncluded) {
  const GivenValue& value = given.value;
  std::optional<double> number;
  if (value.kind == GivenValue::Kind::Whole || value.kind == GivenValue::Kind::Real) {
    // Whole numbers are read through `real` as well, so a GivenValue of kind Whole must have that
    // field set.
    number = value.real;
  } else if (value.kind == GivenValue::Kind::Text && IsText(given)) {
    number = DecimalReal(value.text);
  } else {
    RefuseKind(given, "a number");
  }
  // A text that is no number leaves `number` empty and gets the same message as one out of range.
  // `low` itself is always refused: from 0 to an included 100, 0 fails and 100 passes.
  const bool inRange =
      number && std::isfinite(*number) && *number > low && (highIncluded ? *number <= high : *number < high);
  if (inRange) return *number;
  if (high == std::numeric_limits<double>::max())
    RefuseValue(given, fmt::format("must be a number above {}", low));
  RefuseValue(given, fmt::format("must be a number above {} and {} {}", low,
                                 highIncluded ? "at most" : "below", high));
}

std::string ReadText(const GivenParameter& given, std::string_view expected) {
  if (given.value.kind != GivenValue::Kind::Text) RefuseKind(given, expected);
  return given.value.text;
}

std::vector<GivenParameter> ReadItems(const GivenParameter& given, std::string_view expected) {
  if (given.value.kind == GivenValue::Kind::Text && IsText(given)) return {given};
  if (given.value.kind != GivenValue::Kind::List) RefuseKind(given, expected);
  std::vector<GivenParameter> items;
  // Items keep the list's key, so a message names the parameter but shows the one bad item.
  for (const GivenValue& item : given.value.items) items.push_back(given.Item(item, given.key));
  return items;
}
