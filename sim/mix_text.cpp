/*
 * Writes movement mixes as text and reads them back, giving a reason when a text is no mix.
 * ReadMixText cuts the text at its slashes, turns each part into a number with DecimalNumber and
 * leaves the limits to SharesProblem. The approach letter is handled apart, by
 * SplitApproachMixText and ApproachOfLetter.
 */
#include "sim/mix_text.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kWholeStream = 100;  // percent: each share, and the three together, at most
constexpr const char* kForm = "must be STRAIGHT/RIGHT/EXIT in whole percent, such as 40/30/20";

// A whole number from decimal digits alone; none for anything else, or one too big for 64 bits.
std::optional<std::int64_t> DecimalNumber(std::string_view text) {
  // all_of is true for an empty text, hence the separate test. The digit test also refuses a minus
  // sign, which from_chars would accept.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Shares(const MovementMix& mix) {
  return std::to_string(mix.Straight) + "/" + std::to_string(mix.Right) + "/" + std::to_string(mix.Exit);
}

}  // namespace

std::string MixText(const MovementMix& mix) { return Shares(mix); }

std::string ApproachMixText(Approach a, const MovementMix& mix) {
  return std::string(1, ApproachLetter(a)) + "=" + Shares(mix);
}

// Matches exactly one character in the case ApproachLetter uses; an empty or longer text gives
// none.
std::optional<Approach> ApproachOfLetter(std::string_view letter) {
  for (Approach a : kApproaches) {
    if (letter.size() == 1 && letter[0] == ApproachLetter(a)) return a;
  }
  return std::nullopt;
}

std::string SharesProblem(std::int64_t straight, std::int64_t right, std::int64_t exit) {
  for (std::int64_t share : {straight, right, exit}) {
    if (share < 0 || share > kWholeStream) return "each share must be a whole number from 0 to 100";
  }
  // Each share is at most 100 by now, so the sum cannot overflow. 50/40/20 passes the first test
  // and fails here with 110.
  if (straight + right + exit > kWholeStream)
    return "the shares must add up to at most 100 (spaces take the rest)";
  return "";
}

MixTextReading ReadMixText(std::string_view text) {
  std::string_view parts[3];
  std::size_t start = 0;
  // Takes the two parts that end in a slash: in "40/30/20" the slashes at 2 and 5 give "40" and
  // "30", and the rest is the third part. An empty part, as in "40//20", gets through here and is
  // refused by DecimalNumber.
  for (int i = 0; i < 2; ++i) {
    const std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) return {std::nullopt, kForm};
    parts[i] = text.substr(start, slash - start);
    start = slash + 1;
  }
  parts[2] = text.substr(start);
  if (parts[2].find('/') != std::string_view::npos) return {std::nullopt, kForm};
  std::int64_t shares[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::int64_t> share = DecimalNumber(parts[i]);
    if (!share) return {std::nullopt, "each share must be a whole number from 0 to 100 in decimal digits"};
    shares[i] = *share;
  }
  if (std::string problem = SharesProblem(shares[0], shares[1], shares[2]); !problem.empty())
    return {std::nullopt, problem};
  // The narrowing to int loses nothing, since SharesProblem has limited each share to 0 to 100.
  return {MovementMix{static_cast<int>(shares[0]), static_cast<int>(shares[1]), static_cast<int>(shares[2])},
          ""};
}

std::optional<std::pair<std::string_view, std::string_view>> SplitApproachMixText(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // Both views point into the caller's text, which must outlive them. Either may be empty, as for
  // "=40/30/20".
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}
