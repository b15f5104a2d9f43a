#pragma once

// The time-of-day services a run needs. Both readings count milliseconds since midnight,
// 0 to 86 399 999. A run paces its frames by local time and seeds its streams by UTC time;
// tests hand in a clock of their own to control both, midnight included.
class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds since local midnight: the start time of a run and the frame pacing.
  virtual int LocalMsOfDay() const = 0;

  // Milliseconds since midnight UTC: the seed of the random source.
  virtual int UtcMsOfDay() const = 0;

  // Lets about `ms` milliseconds pass, so that waiting for a frame does not spin.
  virtual void Sleep(int ms) const = 0;
};

inline constexpr int kDayLengthMs = 86'400'000;
