#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>

// A command-line argument that cannot be used, with the argument's name, so the message can
// say exactly which one to fix. The tool prints it on one line and exits with status 2.
class ArgumentError : public std::runtime_error {
 public:
  ArgumentError(const std::string& argument, const std::string& problem)
      : std::runtime_error(fmt::format("{}: {}", argument, problem)) {}
};

inline constexpr int kUsageExitCode = 2;
