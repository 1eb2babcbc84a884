// The fake clock and console.
#include "doorkit/testing/fake_platform.h"

#include <algorithm>

namespace doorkit::testing {

std::tm FakeClock::LocalTime() {
  std::time_t now = wall_base_ + static_cast<std::time_t>((now_ms_ - wall_origin_ms_) / 1000);
  std::tm result{};
  gmtime_r(&now, &result);
  return result;
}

bool FakeClock::SleepMs(int64_t ms) {
  if (ms > 0) {
    now_ms_ += ms;
    slept_ms_ += ms;
  }
  return true;
}

void FakeClock::SetWallClock(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  wall_base_ = timegm(&when);
  wall_origin_ms_ = now_ms_;
}

ReadStatus FakeConsole::Read(std::string& out, int64_t timeout_ms) {
  ++reads_;
  while (!script_.empty() && script_.front().action) {
    std::function<void()> action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
  if (script_.empty()) {
    if (timeout_ms < 0 || input_ends_) return ReadStatus::kClosed;
    clock_.Advance(timeout_ms);
    return ReadStatus::kTimeout;
  }
  if (waiting_since_ < 0) waiting_since_ = clock_.NowMs();
  Chunk& next = script_.front();
  const int64_t due = waiting_since_ + next.delay_ms;
  const int64_t now = clock_.NowMs();
  if (due > now) {
    if (timeout_ms >= 0 && now + timeout_ms < due) {
      clock_.Advance(timeout_ms);
      return ReadStatus::kTimeout;
    }
    clock_.Advance(due - now);
  }
  out += next.bytes;
  script_.pop_front();
  waiting_since_ = -1;
  return ReadStatus::kData;
}

bool FakeConsole::Write(std::string_view bytes) {
  if (hung_up_) return false;
  output_.append(bytes);
  return true;
}

void FakeConsole::TypeAfter(int64_t delay_ms, std::string_view keys) {
  script_.push_back({delay_ms, std::string(keys), nullptr});
}

void FakeConsole::Then(std::function<void()> action) { script_.push_back({0, "", std::move(action)}); }

}  // namespace doorkit::testing
