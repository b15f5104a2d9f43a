#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

#include "cli/command.h"

// vok-sim's parser with every command declared on it, its footer and its --version: what the
// program parses, and what its shell completion is written from. The commands own what their
// options write into, so both live together.
struct CommandLine {
  std::vector<std::unique_ptr<Command>> commands;
  CLI::App app{"vok-sim: the crossing simulator without its window", "vok-sim"};
};
std::unique_ptr<CommandLine> MakeCommandLine();
