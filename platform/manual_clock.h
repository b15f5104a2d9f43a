#pragma once

#include "platform/clock.h"

// A clock that reads whatever it is set to and that time passes on only by sleeping: both
// readings move on together, across midnight as a real clock's would. Tests use it to
// control time; benchmarks and pictures use it so that no frame ever waits for real time.
class ManualClock final : public Clock {
 public:
  int LocalMsOfDay() const override { return localMs; }
  int UtcMsOfDay() const override { return utcMs; }
  void Sleep(int ms) const override {
    localMs = (localMs + ms) % kDayLengthMs;
    utcMs = (utcMs + ms) % kDayLengthMs;
    slept += ms;
  }

  mutable int localMs = 0;
  mutable int utcMs = 0;
  mutable long long slept = 0;
};
