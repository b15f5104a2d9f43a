// Writes vok-sim's bash completion to the file named, for the build to install beside the
// program. Usage: vok-sim-bash-completion FILE
#include <fmt/format.h>

#include <cstdio>

#include "cli/bash_completion.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: vok-sim-bash-completion FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "w");
  if (!file) {
    fmt::print(stderr, "vok-sim-bash-completion: cannot write {}\n", argv[1]);
    return 1;
  }
  fmt::print(file, "{}", BashCompletion(MakeCommandLine()->app));
  return std::fclose(file) == 0 ? 0 : 1;
}
