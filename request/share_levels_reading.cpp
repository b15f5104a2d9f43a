/*
 * Reads a FROM:TO:STEP text part by part, refusing each departure from the form with one message
 * that states it whole.
 */
#include "request/share_levels_reading.h"

#include <fmt/format.h>

#include "study/input_error.h"

ShareRange ReadShareRangeText(const GivenParameter& given) {
  const std::string& text = given.value.text;
  std::int64_t parts[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The last part runs to the end of the text, so "0:100:5:2" leaves "5:2" to be refused as no
    // whole number.
    const std::size_t colon = i < 2 ? text.find(':', start) : text.size();
    if (colon == std::string::npos) RefuseValue(given, fmt::format("must be {}", kShareRangeForm));
    const GivenValue part = GivenValue::OfText(text.substr(start, colon - start));
    try {
      parts[i] = ReadWhole({given.key, part, Arguments::Syntax::Text}, i == 2 ? 1 : 0, kWholeStreamPercent);
    } catch (const InputError&) {
      RefuseValue(given, fmt::format("must be {}", kShareRangeForm));
    }
    start = colon + 1;
  }
  // FROM equal to TO passes, as in "40:40:1".
  if (parts[0] > parts[1]) RefuseValue(given, fmt::format("must be {}", kShareRangeForm));
  return {static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2])};
}
