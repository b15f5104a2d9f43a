/*
 * Reads the time of day from the system clock, as local time or UTC, and sleeps on the calling
 * thread.
 */
#include "platform/system_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr int kMsPerSecond = 1000;

milliseconds SinceEpoch() {
  return duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
}

}  // namespace

int SystemClock::LocalMsOfDay() const {
  // One reading serves both seconds and milliseconds; two could fall on either side of a second's
  // end.
  const milliseconds now = SinceEpoch();
  const std::time_t seconds = static_cast<std::time_t>(now.count() / kMsPerSecond);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int ms = static_cast<int>(now.count() % kMsPerSecond);
  // 01:02:03 and 4 ms gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * kMsPerSecond + ms;
}

int SystemClock::UtcMsOfDay() const {
  // Unix time has no leap seconds, so the day is a plain remainder.
  return static_cast<int>(SinceEpoch().count() % kDayLengthMs);
}

void SystemClock::Sleep(int ms) const { std::this_thread::sleep_for(milliseconds(ms)); }
