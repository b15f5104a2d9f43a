/*
 * Runs the command line on the system clock and the process's own streams. Descriptors are
 * reserved before anything can open one, and Finish() flushes the output before the exit status is
 * settled, even after a failure.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <iostream>

#include "cli/interruption.h"
#include "cli/output_file.h"
#include "cli/standard_output.h"
#include "cli/vok_sim_cli.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  ReserveStandardDescriptors();
  InstallInterruptionHandlers();
  const SystemClock clock;
  StandardOutput out(STDOUT_FILENO);
  const int status = VokSimMain(argc, argv, out.Stream(), std::cerr, clock, isatty(STDERR_FILENO) == 1);
  // A failure the command met and reported already is not reported twice.
  if (!out.Finish() && status == 0) {
    fmt::print(stderr, "vok-sim: {}\n", CannotWriteStandardOutput(out.Error()));
    return kWriteFailedExitCode;
  }
  return status;
}
