#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Input the library cannot use, named by the stable key of its parameter ("seed", "runs",
// "mixes.W", "paths", ...) so that each front end can say exactly what to fix in its own
// spelling: "--seed" on the command line, "seed" in Python and in the page. The problem is
// worded for no front end; where it refers to another parameter it mentions it by key
// (MentionOf), and the front end spells that one too. A file's problem names the file.
class InputError : public std::runtime_error {
 public:
  // A value of a kind the parameter never takes (a text where a number belongs), or one of the
  // right kind that the parameter does not allow: Python raises TypeError for the first.
  enum class Kind { Value, Type };

  InputError(std::string parameter, std::string problem, Kind kind = Kind::Value);

  // A problem with a file given for `parameter` (by default the paths of a summary).
  static InputError OfFile(const std::string& path, const std::string& problem,
                           const std::string& parameter = "paths");

  const std::string& Parameter() const { return parameter_; }
  Kind KindOf() const { return kind_; }
  // "spelled parameter: problem", each parameter spelled by `spell`; a parameter spelled as
  // nothing (the command line's file arguments) leaves the problem alone.
  std::string Worded(const std::function<std::string(std::string_view key)>& spell) const;
  std::string ProblemWorded(const std::function<std::string(std::string_view key)>& spell) const;

 private:
  std::string parameter_, problem_;
  Kind kind_;
};

// A parameter mentioned within another one's problem (or a help text), for the front end to
// spell; and a text with every mention spelled by `spell`.
std::string MentionOf(std::string_view key);
std::string SpellMentions(std::string_view text,
                          const std::function<std::string(std::string_view key)>& spell);
