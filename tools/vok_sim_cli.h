#pragma once

#include <iosfwd>

#include "platform/clock.h"

// The command-line companion: sets up and plays runs without a window and prints their
// figures. Returns the exit status: 0 on success, 2 for arguments it cannot use (with one
// line on `err` naming the argument). Progress is drawn on `err` only when it is a terminal.
int VokSimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const Clock& clock,
               bool errIsTerminal = false);
