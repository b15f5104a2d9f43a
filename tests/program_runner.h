#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// What a program's surroundings limit or set: a file-size limit in bytes (0: none), as
// `ulimit -f` sets it, and environment variables.
struct ProgramSurroundings {
  rlim_t fileSizeLimit = 0;
  std::vector<std::pair<std::string, std::string>> environment;
  bool inputClosed = false;  // the standard input closed, as `<&-` leaves it
};

// The vok-sim program itself, started as a user starts it, for what only a real process
// shows: exit statuses, signals, standard output that fails.
class Program {
 public:
  // BrokenPipe: a pipe whose reader has gone, with SIGPIPE ignored; PipeClosedEarly: the same
  // with SIGPIPE as a shell leaves it, as in `vok-sim ... | head -1`.
  enum class Output { File, Closed, BrokenPipe, PipeClosedEarly };

  // Starts VOK_SIM_PROGRAM with `args`; standard output goes to `outPath` (Output::File), is
  // closed, or is a pipe whose reader has gone with SIGPIPE ignored. Standard error goes to
  // `errPath`.
  Program(const std::vector<std::string>& args, Output output, const std::string& outPath,
          const std::string& errPath, const ProgramSurroundings& surroundings = {}) {
    int pipeEnds[2] = {-1, -1};
    const bool piped = output == Output::BrokenPipe || output == Output::PipeClosedEarly;
    if (piped && ::pipe(pipeEnds) != 0) return;
    pid_ = ::fork();
    if (pid_ != 0) {
      if (piped) {
        ::close(pipeEnds[0]);  // nobody reads
        ::close(pipeEnds[1]);
      }
      return;
    }
    // The child: set up its streams, then become vok-sim. Standard error first, so that it
    // does not take the place of a closed standard output.
    ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (output == Output::File) ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    if (output == Output::Closed) ::close(1);
    if (surroundings.inputClosed) ::close(0);
    if (piped) {
      ::signal(SIGPIPE, output == Output::BrokenPipe ? SIG_IGN : SIG_DFL);
      ::close(pipeEnds[0]);
      ::dup2(pipeEnds[1], 1);
      ::close(pipeEnds[1]);
    }
    if (surroundings.fileSizeLimit > 0) {
      const rlimit limit{surroundings.fileSizeLimit, surroundings.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const auto& [name, value] : surroundings.environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(VOK_SIM_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(VOK_SIM_PROGRAM, argv.data());
    ::_exit(127);
  }

  void Signal(int signal) const { ::kill(pid_, signal); }
  pid_t Pid() const { return pid_; }

  // The exit status, or 128 + the signal that ended it.
  int Wait() const {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
};
