#pragma once

#include <iosfwd>

#include "platform/clock.h"

// The command-line companion: sets up and plays runs without a window and prints their
// figures. Returns the exit status: 0 on success, 1 when a file could not be written once the
// work had started, 2 for arguments it cannot use; each failure with one line on `err` naming
// the argument. Progress is drawn on `err` only when it is a terminal. (The program's main
// adds status 1 for a standard output that could not be written, and 130 or 143 when it is
// interrupted.)
int VokSimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const Clock& clock,
               bool errIsTerminal = false);
