#pragma once

#include <string>

#include "study/input_error.h"

// A command-line argument that cannot be used, with the argument's name, so the message can
// say exactly which one to fix. The tool prints it on one line and exits with status 2.
class ArgumentError : public InputError {
 public:
  using InputError::InputError;
};

inline constexpr int kUsageExitCode = 2;
