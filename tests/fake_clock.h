#pragma once

#include "app/platform/clock.h"

// A clock that reads whatever the test sets.
class FakeClock final : public Clock {
 public:
  int LocalMsOfDay() const override { return localMs; }
  int UtcMsOfDay() const override { return utcMs; }

  int localMs = 0;
  int utcMs = 0;
};
