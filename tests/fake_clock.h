#pragma once

#include "app/platform/clock.h"

// A clock that reads whatever the test sets; sleeping moves both readings on at once,
// across midnight as a real clock would.
class FakeClock final : public Clock {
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
