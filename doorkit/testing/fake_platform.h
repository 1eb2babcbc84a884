// A fake clock and a scripted console for testing the kit and the doors
// in-process: keys arrive at set times, time only moves when the program
// waits, and everything sent to the screen is kept.
#ifndef DOORKIT_TESTING_FAKE_PLATFORM_H_
#define DOORKIT_TESTING_FAKE_PLATFORM_H_

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "doorkit/channel.h"
#include "doorkit/clock.h"
#include "doorkit/platform.h"

namespace doorkit::testing {

class FakeClock final : public Clock {
 public:
  int64_t NowMs() override { return now_ms_; }
  std::tm LocalTime() override;
  bool SleepMs(int64_t ms) override;

  void Advance(int64_t ms) { now_ms_ += ms; }
  // The wall-clock time LocalTime reports at NowMs() == 0.
  void SetWallClock(int year, int month, int day, int hour, int minute, int second);
  // Total time spent in SleepMs (the pauses the program made).
  int64_t slept_ms() const { return slept_ms_; }

 private:
  int64_t now_ms_ = 1000000;
  int64_t wall_origin_ms_ = 0;
  std::time_t wall_base_ = 820454400;  // 1996-01-01 00:00:00 UTC
  int64_t slept_ms_ = 0;
};

// Keys typed by a scripted caller. Input queued with Type() is there at once
// (after the ones before it); TypeAfter() makes it arrive only after the
// program has waited that long. When nothing more is scripted, a wait runs
// to its timeout, and a wait without a timeout reads the end of input (the
// caller hung up), so no test can hang; after EndInput every wait past the
// script reads the end of input.
class FakeConsole final : public Channel {
 public:
  explicit FakeConsole(FakeClock& clock) : clock_(clock) {}

  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  bool Write(std::string_view bytes) override;

  void Type(std::string_view keys) { TypeAfter(0, keys); }
  void TypeAfter(int64_t delay_ms, std::string_view keys);
  // Runs `action` when the program has read everything scripted before it:
  // another node changing a file while the caller sits at a prompt.
  void Then(std::function<void()> action);
  // Once the scripted keys are read, the input ends (the caller hung up).
  void EndInput() { input_ends_ = true; }
  // Makes every write fail from now on, as a line that has dropped.
  void HangUp() { hung_up_ = true; }

  const std::string& output() const { return output_; }
  void ClearOutput() { output_.clear(); }
  int reads() const { return reads_; }

 private:
  struct Chunk {
    int64_t delay_ms;
    std::string bytes;
    std::function<void()> action;
  };
  FakeClock& clock_;
  std::deque<Chunk> script_;
  int64_t waiting_since_ = -1;
  std::string output_;
  bool hung_up_ = false;
  bool input_ends_ = false;
  int reads_ = 0;
};

// A platform of a fake clock and a fake console, installed for the next
// DoorInit; not a terminal, so the output is the caller's byte stream.
struct FakePlatform {
  FakeClock clock;
  FakeConsole console{clock};
  Platform platform() {
    Platform p;
    p.clock = &clock;
    p.console = &console;
    return p;
  }
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_FAKE_PLATFORM_H_
