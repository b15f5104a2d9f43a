#pragma once

#include <string>

#include "study/input_error.h"

// An argument of the command line's own that cannot be used (a file option's name), named by
// its option, such as "--csv". The tool prints it on one line and exits with status 2.
class ArgumentError : public InputError {
 public:
  using InputError::InputError;
};

inline constexpr int kUsageExitCode = 2;
