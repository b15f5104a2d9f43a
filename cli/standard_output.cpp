#include "cli/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kStandardOutputBufferBytes = 1 << 16;
constexpr int kNoPlaceholderStatus = 1;  // as a standard output that cannot be written
}  // namespace

void StandardOutput::Send(const char* bytes, std::size_t count) {
  while (count > 0 && error_ == 0) {
    // write() may take only part of the bytes, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    const ssize_t written = ::write(fd_, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize StandardOutput::xsputn(const char* bytes, std::streamsize count) {
  if (error_ != 0) return 0;  // the stream goes bad: its writer learns of the failure at once
  buffer_.append(bytes, static_cast<std::size_t>(count));
  if (buffer_.size() >= kStandardOutputBufferBytes) sync();
  return error_ == 0 ? count : 0;  // the failure is also kept in error_ for Finish()
}

int StandardOutput::sync() {
  Send(buffer_.data(), buffer_.size());
  buffer_.clear();
  return error_ == 0 ? 0 : -1;
}

bool StandardOutput::Finish() {
  sync();
  return error_ == 0;
}

void ReserveStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one closed, the lower ones being open or filled.
    // O_PATH: reads and writes fail with EBADF, as they did.
    if (::open("/", O_PATH | O_DIRECTORY) != fd) std::_Exit(kNoPlaceholderStatus);
  }
}

int ErrorOf(const std::ostream& stream) {
  // The cast gives null for a stream over any other buffer, which has no errno to offer.
  const auto* output = dynamic_cast<const StandardOutput*>(stream.rdbuf());
  return output != nullptr && output->Error() != 0 ? output->Error() : EIO;
}

std::string CannotWriteStandardOutput(int error) {
  return std::string("cannot write to standard output: ") + std::strerror(error);
}
