/*
 * Declares the Clock that reads real time and really waits in Sleep.
 */
#pragma once

#include "platform/clock.h"

// The machine's wall clock.
class SystemClock final : public Clock {
 public:
  int LocalMsOfDay() const override;
  int UtcMsOfDay() const override;
  void Sleep(int ms) const override;
};
