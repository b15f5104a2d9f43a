/*
 * Reads the mixes of the approaches from a map or from texts and lays them over the default set.
 * Both forms meet in ReadApproach for the letter and in Take for the mix, so the same rules hold
 * for either. Errors carry a key as narrow as is known at that point: the whole parameter until
 * the letter is read, then that approach's own.
 */
#include "request/mixes_reading.h"

#include <fmt/format.h>

#include <algorithm>

#include "sim/mix_text.h"
#include "study/input_error.h"

namespace {

constexpr const char* kApproachLetters = "one of the approaches W, S, E or N";

// One approach's mix: a text such as "40/30/20", or three whole numbers.
MovementMix ReadMix(const GivenParameter& given) {
  const GivenValue& value = given.value;
  // A text is taken in the typed syntax as well, so Python may give "40/30/20" in place of (40,
  // 30, 20).
  if (value.kind == GivenValue::Kind::Text) {
    const MixTextReading read = ReadMixText(value.text);
    if (!read.mix) RefuseValue(given, read.problem);
    return *read.mix;
  }
  if (value.kind != GivenValue::Kind::List || given.syntax == Arguments::Syntax::Text)
    RefuseKind(given, "STRAIGHT/RIGHT/EXIT as a text such as 40/30/20 or as three whole numbers");
  // The size is settled first, because the loop below reads items 0 to 2 unchecked.
  if (value.items.size() != 3) RefuseValue(given, "must hold 3 shares (straight, right, exit)");
  std::int64_t shares[3];
  // The shares stay 64 bits wide until SharesProblem has judged them; the narrowing to int comes
  // last.
  for (std::size_t i = 0; i < 3; ++i) shares[i] = ReadAnyWhole(given.Item(value.items[i], given.key));
  if (const std::string problem = SharesProblem(shares[0], shares[1], shares[2]); !problem.empty())
    RefuseValue(given, problem);
  return {static_cast<int>(shares[0]), static_cast<int>(shares[1]), static_cast<int>(shares[2])};
}

std::string MixKey(const GivenParameter& mixes, Approach a) {
  return fmt::format("{}.{}", mixes.key, ApproachLetter(a));
}

void Take(MixesReading& reading, const GivenParameter& mixes, Approach a, const GivenParameter& mix) {
  // A second mix for an approach is refused and does not replace the first. The error names the
  // whole parameter, as the fault lies in the pair and not in one of them.
  if (std::find(reading.named.begin(), reading.named.end(), a) != reading.named.end())
    throw InputError(mixes.key, fmt::format("names approach {} twice", ApproachLetter(a)));
  reading.mixes[a] = ReadMix(mix);
  reading.named.push_back(a);
}

}  // namespace

Parameter MixesParameter(std::string key, std::string meaning) {
  // This default is never empty, so RequireGiven does not demand a mix.
  return {std::move(key), std::move(meaning), fmt::format("{} everywhere", MixText(kDefaultMix))};
}

Approach ReadApproach(const GivenParameter& given) {
  const std::string letter = ReadText(given, kApproachLetters);
  const std::optional<Approach> approach = ApproachOfLetter(letter);
  if (!approach) RefuseValue(given, fmt::format("must be {}", kApproachLetters));
  return *approach;
}

MixesReading ReadMixes(const GivenParameter& given) {
  MixesReading reading;
  if (!given.Given()) return reading;
  if (given.value.kind == GivenValue::Kind::Map) {
    for (const auto& [key, mix] : given.value.entries) {
      const Approach a = ReadApproach(given.Item(key, given.key));
      Take(reading, given, a, given.Item(mix, MixKey(given, a)));
    }
    return reading;
  }
  // Maps have returned above, so a typed request that gets here holds a list, a text or something
  // else, and is refused.
  if (given.syntax != Arguments::Syntax::Text)
    RefuseKind(given, "a map of approaches to mixes, such as W to 40/30/20");
  for (const GivenParameter& item : ReadItems(given, "mixes such as W=40/30/20")) {
    const std::string text = ReadText(item, "a mix such as W=40/30/20");
    // "W=40/30/20" splits into "W" and "40/30/20". The letter gives the approach, the rest is read
    // under the key "mixes.W" (or "a.W" for a scenario), and approaches not named keep the
    // default.
    const auto parts = SplitApproachMixText(text);
    if (!parts) RefuseValue(item, "must be APPROACH=STRAIGHT/RIGHT/EXIT, such as W=40/30/20");
    const GivenValue letter = GivenValue::OfText(std::string(parts->first));
    const Approach a = ReadApproach(item.Item(letter, given.key));
    const GivenValue shares = GivenValue::OfText(std::string(parts->second));
    Take(reading, given, a, item.Item(shares, MixKey(given, a)));
  }
  return reading;
}
