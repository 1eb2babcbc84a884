// The real clock.
#include "doorkit/clock.h"

#include <cerrno>
#include <ctime>

namespace doorkit {

int64_t SystemClock::NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);  // cannot fail for CLOCK_MONOTONIC
  // The cast comes first so that the multiplication runs in 64 bits; nanoseconds are cut, not
  // rounded.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::tm SystemClock::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

bool SystemClock::SleepMs(int64_t ms) {
  if (ms <= 0) return true;
  timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal handler that interrupts nanosleep makes this false, and the time left is dropped.
  return nanosleep(&wait, nullptr) == 0;
}

}  // namespace doorkit
