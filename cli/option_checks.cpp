/*
 * Wraps the library's readers as CLI11 validators, so that bad values are refused during parsing.
 * An empty string means the text is accepted; any other is the error message. Validators receive
 * the text by reference, and the whole number and approach checks use this to rewrite it for the
 * conversion that follows.
 */
#include "cli/option_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "study/argument_readers.h"

namespace {

// Only the problem is passed on; the value read is dropped and the text stays as typed.
template <typename T>
CLI::Validator ValidatorOf(Reading<T> (*read)(std::string_view), const std::string& name) {
  return CLI::Validator([read](std::string& text) { return read(text).problem; }, "", name);
}

}  // namespace

CLI::Validator WholeNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // For "000" no other digit is found, so the erase stops at size - 1 = 2 and leaves "0".
        if (!IsDecimalDigits(text))
          return fmt::format("expected a whole number in decimal digits, got '{}'", text);
        // Leading zeros go, so that "010" is ten and not read as octal eight.
        text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
        return "";
      },
      "", "whole number");
}

CLI::Validator RealBetween(double low, double high, bool highIncluded) {
  // Captured by value, because the validator outlives this call.
  return CLI::Validator(
      [=](std::string& text) { return ReadRealBetween(text, low, high, highIncluded).problem; },
      fmt::format("({} to {})", low, high), "real number");
}

CLI::Validator PositiveReal() {
  return CLI::Validator(
      [](std::string& text) {
        // The reader's message is replaced, since the upper bound is merely the largest double.
        const std::string problem =
            ReadRealBetween(text, 0, std::numeric_limits<double>::max(), true).problem;
        return problem.empty() ? problem : fmt::format("expected a number above 0, got '{}'", text);
      },
      "(above 0)", "real number");
}

CLI::Validator ApproachGrammar() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto approach = ApproachesByLetter().find(text);
        if (approach == ApproachesByLetter().end())
          return fmt::format("unknown approach '{}' (use W, S, E or N)", text);
        text = std::to_string(IndexOf(approach->second));  // the enumerator, as CLI11 reads enums
        return "";
      },
      "", "approach");
}

CLI::Validator MixGrammar() { return ValidatorOf(&ReadApproachMix, "A=S/R/X"); }

CLI::Validator ShareRangeGrammar() { return ValidatorOf(&ReadShareRange, "FROM:TO:STEP"); }

CLI::Validator ShardGrammar() { return ValidatorOf(&ReadShard, "K/N"); }
