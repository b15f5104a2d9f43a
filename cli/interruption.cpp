#include "cli/interruption.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// A fixed table, because the signal handler may use neither the heap nor locks: a slot's path
// is written first, and only then is the slot marked as in use.
constexpr int kMostTemporaryFiles = 16;  // a command writes at most a few files at once

struct Slot {
  std::atomic<bool> inUse{false};
  char path[PATH_MAX] = {};
};

std::array<Slot, kMostTemporaryFiles> slots;
std::atomic<bool> progressLineOpen{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads these flags");

// What every ending by a signal does first: no temporary file stays, no progress line is left
// open. Only async-signal-safe calls.
void CleanUp() {
  for (Slot& slot : slots) {
    if (slot.inUse.load(std::memory_order_acquire)) ::unlink(slot.path);
  }
  if (progressLineOpen.load()) {
    const ssize_t ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
  }
}

extern "C" void OnInterruption(int signal) {
  CleanUp();
  ::_exit(128 + signal);
}

// A write into a pipe whose reader has gone: the program ends quietly, killed by SIGPIPE as
// `seq 1 1000000 | head -1` is, once its other files are cleaned up.
extern "C" void OnBrokenPipe(int) {
  CleanUp();
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  ::raise(SIGPIPE);
}

sigset_t InterruptionSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);  // the terminal closed, or the connection to it lost
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void InstallInterruptionHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterruption;
  action.sa_mask = InterruptionSignals();  // one at a time
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A pipe's end ignored by whoever started us stays ignored: the write then fails with EPIPE
  // and is reported like any other failed write.
  struct sigaction pipe {};
  if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler != SIG_IGN) {
    struct sigaction broken {};
    broken.sa_handler = OnBrokenPipe;
    sigaction(SIGPIPE, &broken, nullptr);
  }
  // Past a file-size limit a write fails with EFBIG, which the output layer reports and cleans
  // up after, instead of the process being killed with its temporary file left behind.
  signal(SIGXFSZ, SIG_IGN);
}

int RememberTemporaryFile(const char* path) {
  if (std::strlen(path) >= PATH_MAX) return -1;
  static std::mutex registering;  // the handler takes no lock; it only reads marked slots
  const std::lock_guard lock(registering);
  for (int i = 0; i < kMostTemporaryFiles; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.inUse.load()) continue;
    std::strcpy(slot.path, path);
    slot.inUse.store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int ticket) {
  if (ticket >= 0) slots[static_cast<std::size_t>(ticket)].inUse.store(false, std::memory_order_release);
}

void SetProgressLineOpen(bool open) { progressLineOpen.store(open); }

InterruptionsHeld::InterruptionsHeld() {
  const sigset_t set = InterruptionSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

InterruptionsHeld::~InterruptionsHeld() {
  const sigset_t set = InterruptionSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
