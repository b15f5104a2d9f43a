#include "cli/output_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "cli/argument_error.h"
#include "cli/interruption.h"
#include "cli/standard_output.h"
#include "study/quoted_text.h"

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;  // written out a mebibyte at a time
constexpr std::size_t kLongestNameStem = 200;  // leaves room for the temporary suffix in 255

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The regular file a link leads to, through every link on the way.
std::string FinalTarget(const std::string& option, const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved)
    throw ArgumentError(option, fmt::format("cannot follow {}: {}", QuotedPath(path), std::strerror(errno)));
  std::string target(resolved);
  std::free(resolved);
  return target;
}

// The file a chain of links ends in, where that file does not exist yet.
std::string MissingTarget(const std::string& option, const std::string& path) {
  constexpr int kMostLinks = 40;  // as the system follows them
  std::string at = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(at.c_str(), target, sizeof target - 1);
    if (length < 0) return at;  // no link: the file the chain ends in
    target[length] = '\0';
    at = target[0] == '/' ? std::string(target) : FolderOf(at) + "/" + target;
  }
  throw ArgumentError(option, fmt::format("cannot follow {}: too many links", QuotedPath(path)));
}

// Gives the new file the owner and group of the one it replaces, where the process may: root
// may give both; the owner, a group of its own. Before the mode, which a change of owner clears
// of set-user-ID.
void KeepOwner(int fd, uid_t owner, gid_t group) {
  if (::fchown(fd, owner, group) == 0 || ::fchown(fd, static_cast<uid_t>(-1), group) == 0) return;
  // Neither may be given: the new file is the process's own, as any file it makes.
}

}  // namespace

OutputFile::OutputFile(std::string option, std::string path)
    : option_(std::move(option)), path_(std::move(path)), destination_(path_) {}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Check(const std::optional<Identity>& standardOutput) {
  if (path_.empty()) throw ArgumentError(option_, "needs a file name");
  if (path_ == kStandardOutputName) {  // written in order with what the command prints
    kind_ = Kind::StandardOutput;
    identity_ = standardOutput.value_or(Identity{0, 0, kStandardOutputName});
    return;
  }
  struct stat link {};
  if (::lstat(path_.c_str(), &link) != 0) {
    if (errno != ENOENT)
      throw ArgumentError(option_,
                          fmt::format("cannot write {}: {}", QuotedPath(path_), std::strerror(errno)));
    CheckNewFile();
    return;
  }
  if (S_ISDIR(link.st_mode)) throw ArgumentError(option_, fmt::format("{} is a folder", QuotedPath(path_)));
  struct stat target {};
  const bool leadsSomewhere = ::stat(path_.c_str(), &target) == 0;
  if (leadsSomewhere && S_ISREG(target.st_mode)) {
    // A regular file, or a link (such as latest.csv) to one: the file the link leads to is
    // replaced whole, beside itself, and the link stays a link.
    if (S_ISLNK(link.st_mode)) destination_ = FinalTarget(option_, path_);
    if (::access(destination_.c_str(), W_OK) != 0)
      throw ArgumentError(option_,
                          fmt::format("cannot write {}: {}", QuotedPath(path_), std::strerror(errno)));
    existed_ = true;
    mode_ = target.st_mode & 07777;
    owner_ = target.st_uid;
    group_ = target.st_gid;
    identity_ = {target.st_dev, target.st_ino, ""};
    kind_ = standardOutput && identity_ == *standardOutput ? Kind::StandardOutput : Kind::Replaced;
    return;
  }
  if (!leadsSomewhere && S_ISLNK(link.st_mode)) {
    // A link to a file not there yet: that file is made whole, beside itself, as any new one.
    destination_ = MissingTarget(option_, path_);
    CheckNewFile();
    return;
  }
  // A device, a FIFO, a socket or a link to one: written as it is, never replaced.
  if (S_ISDIR(target.st_mode))
    throw ArgumentError(option_, fmt::format("{} leads to a folder", QuotedPath(path_)));
  identity_ = {target.st_dev, target.st_ino, ""};
  if (::access(path_.c_str(), W_OK) != 0 && errno != ENOENT)
    throw ArgumentError(option_, fmt::format("cannot write {}: {}", QuotedPath(path_), std::strerror(errno)));
  kind_ = standardOutput && identity_ == *standardOutput ? Kind::StandardOutput : Kind::Direct;
}

void OutputFile::CheckNewFile() {
  const std::string folder = FolderOf(destination_);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
    throw ArgumentError(option_,
                        fmt::format("there is no folder {} for {}", QuotedPath(folder), QuotedPath(path_)));
  kind_ = Kind::Replaced;
  identity_ = {dir.st_dev, dir.st_ino, NameOf(destination_)};
}

void OutputFile::CreateTemporary(mode_t umask) {
  if (kind_ != Kind::Replaced) return;
  temporary_ = fmt::format("{}/.{}.vok-sim-XXXXXX", FolderOf(destination_),
                           NameOf(destination_).substr(0, kLongestNameStem));
  const InterruptionsHeld held;  // made and registered together, so an interruption removes it
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) {
    temporary_.clear();
    throw ArgumentError(option_, fmt::format("cannot write {}: {}", QuotedPath(path_), std::strerror(errno)));
  }
  ticket_ = RememberTemporaryFile(temporary_.c_str());
  if (!existed_) mode_ = 0666 & ~umask;
}

void OutputFile::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() < kBufferBytes) {
    buffer_.append(bytes);
    return;
  }
  Flush();
  Send(bytes);  // a large piece goes out as it is, not copied into the buffer first
}

void OutputFile::Flush() {
  Send(buffer_);
  buffer_.clear();
}

void OutputFile::Send(std::string_view bytes) {
  if (kind_ == Kind::StandardOutput) {
    standardOutput_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A standard output that failed (a broken pipe, a full disk) stops the work here, before
    // any file is put in place.
    if (standardOutput_->bad()) FailedWrite(ErrorOf(*standardOutput_));
    return;
  }
  if (fd_ < 0) {  // a direct file is opened when there is something to write
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) FailedWrite(errno);
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) FailedWrite(written < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void OutputFile::Finish() {
  Flush();
  if (kind_ == Kind::StandardOutput) return;
  if (kind_ == Kind::Replaced && existed_) KeepOwner(fd_, owner_, group_);
  if (kind_ == Kind::Replaced && (::fchmod(fd_, mode_) != 0 || ::fsync(fd_) != 0)) FailedWrite(errno);
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0) FailedWrite(errno);
}

void OutputFile::PutInPlace() {
  if (kind_ != Kind::Replaced) return;
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) FailedWrite(errno);
  ForgetTemporaryFile(ticket_);
  ticket_ = -1;
  temporary_.clear();
}

void OutputFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  ForgetTemporaryFile(ticket_);
  ticket_ = -1;
  temporary_.clear();
}

void OutputFile::Fail(const std::string& reason) const {
  throw WriteError(fmt::format("{}: cannot make {}: {}", option_, QuotedPath(path_), reason));
}

void OutputFile::FailedWrite(int error) const {
  if (kind_ == Kind::StandardOutput)
    throw WriteError(fmt::format("{}: {}", option_, CannotWriteStandardOutput(error)));
  throw WriteError(fmt::format("{}: cannot write {}: {}", option_, QuotedPath(path_), std::strerror(error)));
}

OutputFile& OutputFiles::Add(std::string option, std::string path) {
  files_.push_back(std::make_unique<OutputFile>(std::move(option), std::move(path)));
  files_.back()->standardOutput_ = &standardOutput_;
  return *files_.back();
}

void OutputFiles::Open() {
  std::optional<OutputFile::Identity> standardOutput;
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) == 0) standardOutput = OutputFile::Identity{out.st_dev, out.st_ino, ""};

  for (std::size_t i = 0; i < files_.size(); ++i) {
    OutputFile& file = *files_[i];
    file.Check(standardOutput);
    for (std::size_t j = 0; j < i; ++j) {
      if (files_[j]->identity_ == file.identity_) {
        throw ArgumentError(file.option_, fmt::format("{} is the same file as {} {}", QuotedPath(file.path_),
                                                      files_[j]->option_, QuotedPath(files_[j]->path_)));
      }
    }
  }
  const mode_t umask = ::umask(0);
  ::umask(umask);
  for (const auto& file : files_) file->CreateTemporary(umask);
}

void OutputFiles::Commit(std::string_view report) {
  for (const auto& file : files_) file->Finish();
  standardOutput_.write(report.data(), static_cast<std::streamsize>(report.size()));
  standardOutput_.flush();
  if (!standardOutput_) throw WriteError(CannotWriteStandardOutput(ErrorOf(standardOutput_)));
  const InterruptionsHeld held;  // all files in place, or none
  for (const auto& file : files_) file->PutInPlace();
}
