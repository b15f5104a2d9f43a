/*
 * Carries a problem text in which other parameters are marked by key and spelled only when a front
 * end asks. The raw text is kept in problem_, marks included, and Worded and ProblemWorded run it
 * through SpellMentions with the caller's spelling. The message of what() is fixed at
 * construction, with the plain keys.
 */
#include "study/input_error.h"

#include "study/quoted_text.h"

namespace {

// A mention is the key between two separators that quoted text never holds: Quoted and
// ShownPath show every control character as an escape.
constexpr char kMentionStart = '\x1e', kMentionEnd = '\x1f';

}  // namespace

std::string SpellMentions(std::string_view text, const std::function<std::string(std::string_view)>& spell) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = text.find(kMentionStart, at);
    // Without a start, the end becomes npos too, so one test below covers both a text with no
    // further mention and a start that is never closed; the rest is then copied as it is.
    const std::size_t end = start == std::string_view::npos ? start : text.find(kMentionEnd, start);
    if (end == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, start - at);
    out += spell(text.substr(start + 1, end - start - 1));
    at = end + 1;
  }
  return out;
}

namespace {

std::string AsKey(std::string_view key) { return std::string(key); }

}  // namespace

// The base class is initialized first, so it reads both strings before the members move them away.
InputError::InputError(std::string parameter, std::string problem, Kind kind)
    : std::runtime_error(parameter + ": " + SpellMentions(problem, AsKey)),
      parameter_(std::move(parameter)),
      problem_(std::move(problem)),
      kind_(kind) {}

InputError InputError::OfFile(const std::string& path, const std::string& problem,
                              const std::string& parameter) {
  // ShownPath escapes control characters, so a separator within a path cannot be read as a
  // mention.
  return InputError(parameter, ShownPath(path) + ": " + problem);
}

std::string InputError::ProblemWorded(const std::function<std::string(std::string_view key)>& spell) const {
  return SpellMentions(problem_, spell);
}

std::string InputError::Worded(const std::function<std::string(std::string_view key)>& spell) const {
  const std::string name = spell(parameter_);
  return name.empty() ? ProblemWorded(spell) : name + ": " + ProblemWorded(spell);
}

std::string MentionOf(std::string_view key) {
  return std::string(1, kMentionStart) + std::string(key) + std::string(1, kMentionEnd);
}
