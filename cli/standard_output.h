#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// The tool's standard output, written to its file descriptor with every failure kept: a full
// disk, a closed descriptor or a broken pipe (with SIGPIPE ignored) is not lost in a stream
// state that nobody reads. Finish() flushes and says whether everything arrived.
class StandardOutput final : public std::streambuf {
 public:
  explicit StandardOutput(int fd) : fd_(fd), stream_(this) {}

  std::ostream& Stream() { return stream_; }

  // Flushes; true when every byte was written. Otherwise Error() is the first errno. Once a
  // write has failed the stream goes bad, so that a writer can stop at once.
  bool Finish();
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  void Send(const char* bytes, std::size_t count);

  int fd_;
  int error_ = 0;
  std::string buffer_;
  std::ostream stream_;
};

// The first errno of a stream over a StandardOutput, or EIO for any other stream gone bad.
int ErrorOf(const std::ostream& stream);

// Fills descriptors 0, 1 and 2 where whoever started the program left them closed, before
// anything is opened: else the first file opened would take one, and what is printed would go
// into it. A placeholder can be neither read nor written, so a closed standard output fails
// at its first write as a full one does.
void ReserveStandardDescriptors();

// "cannot write to standard output: Broken pipe", the one line for any such failure.
std::string CannotWriteStandardOutput(int error);
