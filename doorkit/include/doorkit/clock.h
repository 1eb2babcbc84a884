// The one clock of the doors: monotonic time for limits and timeouts, the
// wall clock for log stamps, and whole-second pauses. Everything that waits
// or reads the time goes through a Clock, so tests can replace it and never
// really wait. The real clock is the system platform's (system_platform.cc).
#ifndef DOORKIT_CLOCK_H_
#define DOORKIT_CLOCK_H_

#include <cstdint>
#include <ctime>

namespace doorkit {

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds on a monotonic scale with an arbitrary origin.
  virtual int64_t NowMs() = 0;

  // The local date and time, for error-file stamps.
  virtual std::tm LocalTime() = 0;

  // Seconds since 1970 UTC, for comparing with the times files carry.
  virtual int64_t WallSeconds() = 0;

  // Sleeps for ms milliseconds. Returns early (false) when a signal arrives,
  // so the caller can look at what the signal asked for.
  virtual bool SleepMs(int64_t ms) = 0;
};

}  // namespace doorkit

#endif  // DOORKIT_CLOCK_H_
