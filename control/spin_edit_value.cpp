/*
 * Keeps a spin edit's number as text; steps and numeric writes all go through SetText, which alone
 * reports a change.
 */
#include "control/spin_edit_value.h"

#include <algorithm>
#include <charconv>

int SpinEditValue::Value() const {
  int value = 0;
  const char* end = text_.data() + text_.size();
  const auto [stop, error] = std::from_chars(text_.data(), end, value);
  // The whole text must be a number: "12a" stops before the end and reads as MinValue, not 12.
  return error == std::errc() && stop == end && !text_.empty() ? value : MinValue;
}

void SpinEditValue::SetValue(int value) {
  if (MinValue != MaxValue) value = std::clamp(value, MinValue, MaxValue);
  SetText(std::to_string(value));
}

void SpinEditValue::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ShowText(text_);
  if (OnChange) OnChange();
}

void SpinEditValue::Step(int by) {
  if (!Enabled() || MinValue == MaxValue) return;
  SetValue(Value() + by);
}
