#pragma once

// What the tool does when it is interrupted (SIGHUP, SIGINT, SIGTERM): at once, from the
// signal handler, it removes every temporary file still registered here, ends a progress
// bar's line on the terminal, and exits with 128 + the signal's number (129, 130 or 143). Files already in
// place stay as they are; files not yet renamed into place never appear.
//
// A write into a pipe whose reader has gone (SIGPIPE) cleans up the same way, then ends the
// program by SIGPIPE, as Unix programs end there (status 141 in a shell); where SIGPIPE was
// ignored by whoever started the program, the write fails and is reported instead.
// SIGXFSZ is ignored, so that a file-size limit makes a write fail with EFBIG, reported like
// any other failed write. Only the program's main installs the handlers; in tests the registry is kept but
// nothing is caught.
void InstallInterruptionHandlers();

// A temporary file to remove when interrupted. Returns a ticket for Forget(), or -1 when the
// registry is full (then the file is not removed on an interruption, only on a normal exit).
int RememberTemporaryFile(const char* path);
void ForgetTemporaryFile(int ticket);

// Whether a progress bar's line is open on the error stream.
void SetProgressLineOpen(bool open);

// Holds SIGINT and SIGTERM back while it lives, so that a group of renames happens whole;
// a signal that came meanwhile is handled when it ends.
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
};
