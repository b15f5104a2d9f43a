/*
 * Turns the text of command arguments into checked values: approach mixes, share ranges, shards
 * and bounded real numbers. A reader returns a Reading, which holds either the value and an empty
 * problem text, or no value and a message that quotes the input. Compound arguments are cut up by
 * Split and their numbers read by ReadShare, so signs, blanks and trailing characters are refused
 * alike everywhere. The first problem found ends the reading.
 */
#include "study/argument_readers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "study/number_from_chars.h"

namespace {

// A whole number 0..max from decimal digits alone.
std::optional<int> ReadShare(std::string_view text, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  // Needed although the parser checks too: only the upper bound is tested below, so "-0" could
  // otherwise pass as 0.
  if (!IsDecimalDigits(text)) return std::nullopt;
  const auto [stop, error] = NumberFromChars(text.data(), end, value);
  if (error != std::errc() || stop != end || value > max) return std::nullopt;
  return value;
}

}  // namespace

// Gives one part more than there are separators and keeps empty ones: "a//b" yields "a", "" and
// "b", and an empty text one empty part. Callers can therefore check the shape by the number of
// parts. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool IsDecimalDigits(std::string_view text) {
  // all_of holds for an empty range, so the empty text has to be ruled out separately.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Reading<double> ReadRealBetween(std::string_view text, double low, double high, bool highIncluded) {
  double value = 0;
  const char* end = text.data() + text.size();
  // Requiring a digit or a point first keeps out signs and words such as "inf" and "nan".
  const bool startsWell = !text.empty() && (IsDecimalDigits(text.substr(0, 1)) || text[0] == '.');
  const auto [stop, error] = NumberFromChars(text.data(), end, value);
  // The lower bound is always excluded: between 0 and 1 with highIncluded, "0" is refused and "1"
  // accepted.
  const bool inRange = value > low && (highIncluded ? value <= high : value < high);
  if (!startsWell || error != std::errc() || stop != end || !std::isfinite(value) || !inRange) {
    return {std::nullopt, fmt::format("expected a number above {} and {} {}, got '{}'", low,
                                      highIncluded ? "at most" : "below", high, text)};
  }
  return {value, ""};
}

std::string WholeNumberRangeProblem(long long value, long long min, long long max) {
  if (value >= min && value <= max) return "";
  return fmt::format("Value {} not in range {} to {}", value, min, max);
}

const std::map<std::string, Approach>& ApproachesByLetter() {
  // Built at the first call from ApproachLetter, so reading and printing use the same letters.
  static const std::map<std::string, Approach> letters = [] {
    std::map<std::string, Approach> byLetter;
    for (Approach a : kApproaches) byLetter[std::string(1, ApproachLetter(a))] = a;
    return byLetter;
  }();
  return letters;
}

Reading<ApproachMix> ReadApproachMix(std::string_view text) {
  const std::string malformed =
      fmt::format("expected APPROACH=STRAIGHT/RIGHT/EXIT such as W=40/30/20, got '{}'", text);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {std::nullopt, malformed};
  const std::string letter(text.substr(0, equals));
  // The whole text before the first '=' must match a letter, so "WE=40/30/20" and "=40/30/20" name
  // no approach.
  const auto approach = ApproachesByLetter().find(letter);
  if (approach == ApproachesByLetter().end())
    return {std::nullopt, fmt::format("unknown approach '{}' in '{}' (use W, S, E or N)", letter, text)};

  const std::vector<std::string_view> parts = Split(text.substr(equals + 1), '/');
  if (parts.size() != 3) return {std::nullopt, malformed};
  int shares[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> share = ReadShare(parts[i], 100);
    if (!share) {
      return {std::nullopt,
              fmt::format("expected a whole number from 0 to 100 in '{}', got '{}'", text, parts[i])};
    }
    shares[i] = *share;
  }
  // Each share is at most 100 by now, so the sum is at most 300. A total under 100 is accepted,
  // and spaces take the rest: 40/30/20 leaves them 10.
  const int total = shares[0] + shares[1] + shares[2];
  if (total > 100)
    return {std::nullopt, fmt::format("shares of '{}' add up to {}, more than 100", text, total)};
  return {ApproachMix{approach->second, MovementMix{shares[0], shares[1], shares[2]}}, ""};
}

Reading<MixSet> ReadMixSet(const std::vector<std::string>& mixArguments) {
  // Approaches that no argument names keep the default mix.
  MixSet mixes = DefaultMixSet();
  PerApproach<bool> given{};
  for (const std::string& argument : mixArguments) {
    const Reading<ApproachMix> parsed = ReadApproachMix(argument);
    if (!parsed.value) return {std::nullopt, parsed.problem};
    const Approach a = parsed.value->approach;
    // Refused even when both mixes agree; otherwise the later argument would silently replace the
    // earlier one.
    if (given[a])
      return {std::nullopt, fmt::format("approach {} is given more than once", ApproachLetter(a))};
    given[a] = true;
    mixes[a] = parsed.value->mix;
  }
  return {mixes, ""};
}

std::vector<int> ShareRange::Shares() const {
  std::vector<int> shares;
  // TO is included only if a step lands on it: 0:100:30 gives 0, 30, 60 and 90. The step must be
  // at least 1 or the loop would not end, which ReadShareRange ensures.
  for (int share = from; share <= to; share += step) shares.push_back(share);
  return shares;
}

Reading<ShareRange> ReadShareRange(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, ':');
  const std::string malformed = fmt::format("expected FROM:TO:STEP such as 0:100:10, got '{}'", text);
  if (parts.size() != 3) return {std::nullopt, malformed};
  const std::optional<int> from = ReadShare(parts[0], 100), to = ReadShare(parts[1], 100),
                           step = ReadShare(parts[2], 100);
  // ReadShare lets 0 through, so the step needs a lower bound of its own.
  if (!from || !to || !step || *step < 1) {
    return {std::nullopt, fmt::format("expected shares 0 to 100 and a step of 1 to 100 in '{}'", text)};
  }
  // Equal ends are allowed and give a single share.
  if (*from > *to) return {std::nullopt, fmt::format("FROM must not exceed TO in '{}'", text)};
  return {ShareRange{*from, *to, *step}, ""};
}

// Accepts 3/10 and 10/10, but not 0/10, 11/10 or 1/2/3.
Reading<Shard> ReadShard(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, '/');
  constexpr int kMostShards = 1'000'000;
  // 0 stands for a part that is no share: it fails the test below as K, and then as N too.
  const int k = parts.size() == 2 ? ReadShare(parts[0], kMostShards).value_or(0) : 0;
  const int n = parts.size() == 2 ? ReadShare(parts[1], kMostShards).value_or(0) : 0;
  if (k < 1 || k > n)
    return {std::nullopt,
            fmt::format("expected K/N with 1 <= K <= N <= {}, such as 3/10, got '{}'", kMostShards, text)};
  return {Shard{k, n}, ""};
}

std::string SeedsProblem(std::uint64_t first, std::uint64_t runs) {
  // The last seed is first + runs - 1, because the first run uses `first` itself: 6 runs from
  // 4294967290 just fit, 7 do not. The sum is formed in 64 bits, so it can exceed the 32-bit limit
  // and be compared with it.
  if (first + runs - 1 <= std::numeric_limits<std::uint32_t>::max()) return "";
  return fmt::format("the seeds of {} runs from {} would pass 4294967295; give a smaller --seed", runs,
                     first);
}
