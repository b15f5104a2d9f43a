#pragma once

#include <string>

// Declared only: the parser's header goes where options are declared or parsed.
namespace CLI {
class App;
}  // namespace CLI

// The bash completion of `app`, written from its own commands and options, so that it cannot
// drift from what the program takes: the commands, each command's options, the approaches an
// option's value names (`--mix W=`, `--approach W`), the figures `--figure` names, and file
// names where a value is a file (as its declared value name, FILE..., says).
std::string BashCompletion(const CLI::App& app);
