/*
 * Turns argument text into numbers, approaches and mixes, or throws an ArgumentError that names
 * the argument and quotes the text. Numbers go through ParseWholeNumber, so seeds, frames and mix
 * shares share one set of rules. A --mix value is split at '=' and '/', its parts are checked, and
 * ParseMixSet lays the results over the default mixes.
 */
#include "tools/argument_parsing.h"

#include <charconv>
#include <limits>
#include <optional>

#include "sim/frame_progress.h"
#include "tools/argument_error.h"

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<Approach> ApproachOfLetter(std::string_view letter) {
  for (Approach a : kApproaches) {
    // The size is tested first, so empty text is never indexed and "WS" is not taken for W.
    if (letter.size() == 1 && letter[0] == ApproachLetter(a)) return a;
  }
  return std::nullopt;
}

Approach ParseApproachLetter(std::string_view letter, std::string_view whole) {
  if (const auto a = ApproachOfLetter(letter)) return *a;
  throw ArgumentError("--mix",
                      "unknown approach " + Quoted(letter) + " in " + Quoted(whole) + " (use W, S, E or N)");
}

}  // namespace

Approach ParseApproach(std::string_view argument, std::string_view text) {
  if (const auto a = ApproachOfLetter(text)) return *a;
  throw ArgumentError(std::string(argument), "unknown approach " + Quoted(text) + " (use W, S, E or N)");
}

// The text is read as unsigned, so max must not be negative: the comparison below would turn it
// into a huge limit.
std::int64_t ParseWholeNumber(std::string_view argument, std::string_view text, std::int64_t min,
                              std::int64_t max) {
  const std::string expected = "expected a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max) + ", got " + Quoted(text);
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // A number too big for 64 bits comes back as an error, and "12x" stops before the end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars on an unsigned type rejects a leading sign, so "-1" fails here too.
  if (text.empty() || error != std::errc() || stop != end)
    throw ArgumentError(std::string(argument), expected);
  // The upper limit is tested first, which makes the cast to signed harmless: 18446744073709551615
  // would otherwise become -1.
  if (value > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(value) < min) {
    throw ArgumentError(std::string(argument), expected);
  }
  return static_cast<std::int64_t>(value);
}

std::uint32_t ParseSeed(std::string_view text) {
  return static_cast<std::uint32_t>(
      ParseWholeNumber("--seed", text, 0, std::numeric_limits<std::uint32_t>::max()));
}

int ParseFrame(std::string_view argument, std::string_view text) {
  return static_cast<int>(ParseWholeNumber(argument, text, 1, kFrameCount));
}

ApproachMix ParseApproachMix(std::string_view text) {
  // This builds the error without throwing it, so the throw stays visible at each place of use.
  const auto malformed = [&] {
    return ArgumentError("--mix",
                         "expected APPROACH=STRAIGHT/RIGHT/EXIT such as W=40/30/20, got " + Quoted(text));
  };
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) throw malformed();
  const Approach approach = ParseApproachLetter(text.substr(0, equals), text);

  int shares[3];
  std::string_view rest = text.substr(equals + 1);
  for (int i = 0; i < 3; ++i) {
    const std::size_t slash = rest.find('/');
    const bool last = i == 2;
    // The first two shares must be followed by a slash and the third must not. "40/30" fails at
    // the second share and "40/30/20/5" at the third.
    if (last != (slash == std::string_view::npos)) throw malformed();
    // For the last share, slash is npos and substr takes the whole rest. An empty share, as in
    // "40//20", is refused by ParseWholeNumber.
    const std::string_view share = rest.substr(0, slash);
    shares[i] = static_cast<int>(ParseWholeNumber("--mix " + std::string(text), share, 0, 100));
    if (!last) rest = rest.substr(slash + 1);
  }
  const int total = shares[0] + shares[1] + shares[2];
  // Shares that are fine one by one can still be too much together: 50/40/20 makes 110.
  if (total > 100) {
    throw ArgumentError(
        "--mix", "shares of " + Quoted(text) + " add up to " + std::to_string(total) + ", more than 100");
  }
  return {approach, MovementMix{shares[0], shares[1], shares[2]}};
}

MixSet ParseMixSet(const std::vector<std::string>& mixArguments) {
  MixSet mixes = DefaultMixSet();
  PerApproach<bool> given{};
  for (const std::string& argument : mixArguments) {
    const ApproachMix parsed = ParseApproachMix(argument);
    // The check comes before the mix is stored, so a repeated approach is refused even when both
    // values agree.
    if (given[parsed.approach]) {
      throw ArgumentError(
          "--mix", std::string("approach ") + ApproachLetter(parsed.approach) + " is given more than once");
    }
    given[parsed.approach] = true;
    mixes[parsed.approach] = parsed.mix;
  }
  return mixes;
}
