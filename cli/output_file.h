#pragma once

#include <sys/types.h>

#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The files a command writes, all through here: nothing lost, nothing faked.
//
// - A path that names a regular file, or nothing yet, is written to a temporary file in the
//   same folder, which is flushed, closed and renamed over the path only once it is whole, the
//   way git writes its index. An error or an interruption leaves the path as it was, or
//   absent, and the temporary file is removed. The new file keeps the mode of the one it
//   replaces, and its owner and group where the process may give them. A link to a regular
//   file (a latest.csv kept by the user) is the same for the file it leads to; the link stays
//   a link. A hard link to the old file keeps the old content.
// - A path that names anything else (a device, a FIFO, a link to one such as /dev/stdout) is
//   written directly and is never deleted or replaced. Where it leads to the standard output itself,
//   the bytes go through the command's standard output, in order with what it prints.
// - "-" names the standard output, as it does for most Unix programs.
// - Every path is checked before any work starts, and nothing is touched until all are: its
//   folder must exist, and no file may be named twice, by name, link or hard link.

// A file that could not be written once the work had started: the tool says so on one line
// and exits with status 1.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
inline constexpr int kWriteFailedExitCode = 1;

inline constexpr const char* kStandardOutputName = "-";

class OutputFile {
 public:
  OutputFile(std::string option, std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Adds bytes to the file; throws WriteError.
  void Write(std::string_view bytes);

  // Gives the file up: what should go into it could not be made. Throws WriteError.
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  friend class OutputFiles;
  enum class Kind { Replaced, Direct, StandardOutput };
  struct Identity {
    dev_t device;
    ino_t inode;
    std::string name;  // for a file not there yet: its name in the folder identified
    bool operator==(const Identity&) const = default;
  };

  void Check(const std::optional<Identity>& standardOutput);
  // The destination not there yet: made beside itself, in a folder that must exist and that,
  // with the name, identifies it.
  void CheckNewFile();
  void CreateTemporary(mode_t umask);
  void Flush();
  void Send(std::string_view bytes);
  void Finish();      // everything written and closed; the file not yet in place
  void PutInPlace();  // the temporary renamed over the path
  void Discard() noexcept;
  [[noreturn]] void FailedWrite(int error) const;

  std::string option_, path_;
  std::string destination_;  // the file replaced: the path, or the regular file a link leads to
  Kind kind_ = Kind::Replaced;
  Identity identity_{};
  mode_t mode_ = 0;  // of a file replaced: the mode it had, and its owner and group
  uid_t owner_ = 0;
  gid_t group_ = 0;
  bool existed_ = false;
  std::string temporary_;
  int fd_ = -1;
  int ticket_ = -1;  // the temporary file in the interruption registry
  std::string buffer_;
  std::ostream* standardOutput_ = nullptr;
};

class OutputFiles {
 public:
  // `standardOutput` is where the command prints; a path leading to the same file writes there.
  explicit OutputFiles(std::ostream& standardOutput) : standardOutput_(standardOutput) {}

  // A file named by `option`; nothing is looked at or touched yet.
  OutputFile& Add(std::string option, std::string path);

  // Checks every path, then creates the temporary files; throws ArgumentError.
  void Open();

  // Flushes and closes every file, prints `report` (what the command says of its work), then
  // puts the files all in place at once; throws WriteError. A standard output that fails,
  // now or earlier, puts none in place: a command that ends with status 1 changes no file.
  void Commit(std::string_view report = {});

 private:
  std::ostream& standardOutput_;
  std::vector<std::unique_ptr<OutputFile>> files_;
};
