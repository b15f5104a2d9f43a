#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>

// Input the study cannot use: an argument, a file or a field of one, named so that the message
// can say exactly what to fix. Each front end words it its own way: the command line prints it
// on one line and exits with status 2, Python raises ValueError.
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& input, const std::string& problem)
      : std::runtime_error(fmt::format("{}: {}", input, problem)), input_(input), problem_(problem) {}

  // What was wrong (an option such as "--seed", or a file's path), and why.
  const std::string& Input() const { return input_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string input_, problem_;
};
