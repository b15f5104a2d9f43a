/*
 * Builds the tagged values that front ends hand to the library, and keeps them by key for one
 * request. Every factory goes through Made, which sets the kind and the message texts, and then
 * fills the field belonging to that kind; other fields stay at their defaults. Arguments is a
 * plain list in the order given, searched from the front.
 */
#include "request/given_value.h"

#include <algorithm>

#include "study/quoted_text.h"

namespace {

// A value of `kind` with what a message shows of it; the caller fills in the value itself.
GivenValue Made(GivenValue::Kind kind, std::string shown, std::string typeName) {
  GivenValue value;
  value.kind = kind;
  value.shown = std::move(shown);
  value.typeName = std::move(typeName);
  return value;
}

}  // namespace

GivenValue GivenValue::OfFlag(bool value, std::string shown, std::string typeName) {
  GivenValue made = Made(Kind::Flag, std::move(shown), std::move(typeName));
  made.flag = value;
  return made;
}

GivenValue GivenValue::OfWhole(std::int64_t value, std::string shown, std::string typeName) {
  GivenValue made = Made(Kind::Whole, std::move(shown), std::move(typeName));
  made.whole = value;
  // A whole number fills `real` too, so code that wants a real can take 1 for 1.0. Beyond 2^53 the
  // double may be rounded.
  made.real = static_cast<double>(value);
  return made;
}

GivenValue GivenValue::OfWhole(std::int64_t value) { return OfWhole(value, std::to_string(value), "int"); }

GivenValue GivenValue::OfReal(double value, std::string shown, std::string typeName) {
  GivenValue made = Made(Kind::Real, std::move(shown), std::move(typeName));
  made.real = value;
  return made;
}

GivenValue GivenValue::OfText(std::string value, std::string shown, std::string typeName) {
  GivenValue made = Made(Kind::Text, std::move(shown), std::move(typeName));
  made.text = std::move(value);
  return made;
}

GivenValue GivenValue::OfText(std::string value) {
  // The quoted form must be made before `value` is moved from on the next line.
  std::string shown = Quoted(value);
  return OfText(std::move(value), std::move(shown), "text");
}

GivenValue GivenValue::OfList(std::vector<GivenValue> items, std::string shown, std::string typeName) {
  GivenValue made = Made(Kind::List, std::move(shown), std::move(typeName));
  made.items = std::move(items);
  return made;
}

GivenValue GivenValue::OfMap(std::vector<std::pair<GivenValue, GivenValue>> entries, std::string shown,
                             std::string typeName) {
  GivenValue made = Made(Kind::Map, std::move(shown), std::move(typeName));
  made.entries = std::move(entries);
  return made;
}

GivenValue GivenValue::OfOther(std::string shown, std::string typeName) {
  return Made(Kind::Other, std::move(shown), std::move(typeName));
}

const GivenValue& Arguments::Of(const std::string& key) const {
  // Static, because a reference to it is returned and must outlive the call. A reference to a
  // found value points into `values`, so a later Set may invalidate it.
  static const GivenValue absent;
  const auto found =
      std::find_if(values.begin(), values.end(), [&key](const auto& value) { return value.first == key; });
  return found == values.end() ? absent : found->second;
}

Arguments& Arguments::Set(std::string key, GivenValue value) {
  // Appends without looking for the key, so a key given twice stays in the list and
  // RefuseUnknownKeys can refuse it. Of would return the first of the two.
  values.emplace_back(std::move(key), std::move(value));
  return *this;
}
