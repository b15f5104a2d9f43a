#include "request/given_value.h"

#include <algorithm>

#include "study/quoted_text.h"

GivenValue GivenValue::OfFlag(bool value, std::string shown, std::string typeName) {
  GivenValue v;
  v.kind = Kind::Flag;
  v.flag = value;
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

GivenValue GivenValue::OfWhole(std::int64_t value, std::string shown, std::string typeName) {
  GivenValue v;
  v.kind = Kind::Whole;
  v.whole = value;
  v.real = static_cast<double>(value);
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

GivenValue GivenValue::OfWhole(std::int64_t value) { return OfWhole(value, std::to_string(value), "int"); }

GivenValue GivenValue::OfReal(double value, std::string shown, std::string typeName) {
  GivenValue v;
  v.kind = Kind::Real;
  v.real = value;
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

GivenValue GivenValue::OfText(std::string value, std::string shown, std::string typeName) {
  GivenValue v;
  v.kind = Kind::Text;
  v.text = std::move(value);
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

GivenValue GivenValue::OfText(std::string value) {
  std::string shown = Quoted(value);
  return OfText(std::move(value), std::move(shown), "text");
}

GivenValue GivenValue::OfList(std::vector<GivenValue> items, std::string shown, std::string typeName) {
  GivenValue v;
  v.kind = Kind::List;
  v.items = std::move(items);
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

GivenValue GivenValue::OfMap(std::vector<std::pair<GivenValue, GivenValue>> entries, std::string shown,
                             std::string typeName) {
  GivenValue v;
  v.kind = Kind::Map;
  v.entries = std::move(entries);
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

GivenValue GivenValue::OfOther(std::string shown, std::string typeName) {
  GivenValue v;
  v.kind = Kind::Other;
  v.shown = std::move(shown);
  v.typeName = std::move(typeName);
  return v;
}

const GivenValue& Arguments::Of(const std::string& key) const {
  static const GivenValue absent;
  const auto found =
      std::find_if(values.begin(), values.end(), [&key](const auto& value) { return value.first == key; });
  return found == values.end() ? absent : found->second;
}

Arguments& Arguments::Set(std::string key, GivenValue value) {
  values.emplace_back(std::move(key), std::move(value));
  return *this;
}
