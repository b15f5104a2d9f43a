/*
 * Runs the command line with the system clock and the process's own streams, then turns a failed
 * write to standard output into an exit status.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "platform/system_clock.h"
#include "tools/interruption.h"
#include "tools/output_file.h"
#include "tools/standard_output.h"
#include "tools/vok_sim_cli.h"

int main(int argc, char** argv) {
  InstallInterruptionHandlers();
  const SystemClock clock;
  StandardOutput out(STDOUT_FILENO);
  const int status = VokSimMain(argc, argv, out.Stream(), std::cerr, clock, isatty(STDERR_FILENO) == 1);
  if (!out.Finish()) {
    fmt::print(stderr, "vok-sim: cannot write to standard output: {}\n", std::strerror(out.Error()));
    // A failure the command already reported keeps its status.
    return status == 0 ? kWriteFailedExitCode : status;
  }
  return status;
}
