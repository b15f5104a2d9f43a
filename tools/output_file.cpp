/*
 * Holds one output file from the check of its path to its finished contents, and reports failures
 * as an ArgumentError naming the option. Write closes the stream, so call it once per object.
 */
#include "tools/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "tools/argument_error.h"

OutputFile::OutputFile(std::string argument, std::string path)
    : argument_(std::move(argument)), path_(std::move(path)) {
  if (path_.empty()) throw ArgumentError(argument_, "needs a file name");
  file_.open(path_, std::ios::binary | std::ios::trunc);
  if (!file_.is_open()) CannotWrite();
}

void OutputFile::Write(const std::string& contents) {
  file_.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Closing flushes the buffer, so a late failure such as a full disk shows in the test below.
  file_.close();
  if (file_) return;
  // Saved because remove may change errno, which CannotWrite reads.
  const int writeError = errno;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);  // what was written of it is of no use
  errno = writeError;
  CannotWrite();
}

void OutputFile::CannotWrite() const {
  throw ArgumentError(argument_, "cannot write '" + path_ + "': " + std::strerror(errno));
}
