#include <unistd.h>

#include <iostream>

#include "platform/system_clock.h"
#include "tools/vok_sim_cli.h"

int main(int argc, char** argv) {
  const SystemClock clock;
  return VokSimMain(argc, argv, std::cout, std::cerr, clock, isatty(STDERR_FILENO) == 1);
}
