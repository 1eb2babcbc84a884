// A fake platform for testing the kit and the doors in-process: a fake
// clock, a scripted console, a poller that waits on fakes in fake time, an
// environment of its own and (for kit tests) a file system in memory. Keys
// arrive at set times, time only moves when the program waits, and
// everything sent to the screen is kept.
#ifndef DOORKIT_TESTING_FAKE_PLATFORM_H_
#define DOORKIT_TESTING_FAKE_PLATFORM_H_

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/channel.h"
#include "doorkit/clock.h"

namespace doorkit {
struct Platform;
}  // namespace doorkit

namespace fileseam::testing {
class MemoryFileSystem;
}  // namespace fileseam::testing

namespace doorkit::testing {

class FakeClock final : public Clock {
 public:
  int64_t NowMs() override { return now_ms_; }
  std::tm LocalTime() override;
  int64_t WallSeconds() override { return wall_base_ + (now_ms_ - wall_origin_ms_) / 1000; }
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

// Input that the fake poller can wait on: each such channel has a made-up
// descriptor (its PollFd()) by which the poller finds it again.
class FakeInput {
 public:
  FakeInput();
  virtual ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  // When input (or the end of it) can be read without waiting, in the fake
  // clock's milliseconds; nullopt when nothing more will ever come.
  virtual std::optional<int64_t> InputDueMs() = 0;
  // A wait without a limit found nothing scripted anywhere: the input ends
  // here, as if the caller had hung up, so that no test can hang.
  virtual void EndWaitingInput() = 0;
  // When the other side hangs up in a way that ends a wait by itself (a
  // socket's peer closing), in the fake clock's milliseconds; nullopt when
  // it never does so (no hang-up scripted, or a serial line's carrier that
  // must be asked for).
  virtual std::optional<int64_t> HangUpDueMs() { return std::nullopt; }
  // When there is room to write again, in the fake clock's milliseconds;
  // nullopt when the other side never takes another byte. Room is there at
  // once unless the fake says otherwise.
  virtual std::optional<int64_t> RoomDueMs();

  int fake_fd() const { return fake_fd_; }
  // The fake input with that descriptor, or nullptr.
  static FakeInput* WithFd(int fd);

 private:
  int fake_fd_;
};

// Keys typed by a scripted caller. Input queued with Type() is there at once
// (after the ones before it); TypeAfter() makes it arrive only after the
// program has waited that long. When nothing more is scripted, a wait runs
// to its timeout, and a wait without a timeout reads the end of input (the
// caller hung up), so no test can hang; after EndInput every wait past the
// script reads the end of input.
class FakeConsole final : public Channel, public FakeInput {
 public:
  explicit FakeConsole(FakeClock& clock) : clock_(clock) {}

  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  bool Write(std::string_view bytes) override;
  int PollFd() const override { return fake_fd(); }

  std::optional<int64_t> InputDueMs() override;
  void EndWaitingInput() override { input_ends_ = true; }

  void Type(std::string_view keys) { TypeAfter(0, keys); }
  void TypeAfter(int64_t delay_ms, std::string_view keys);
  // Runs `action` when the program has read everything scripted before it:
  // another node changing a file while the caller sits at a prompt.
  void Then(std::function<void()> action);
  // Once the scripted keys are read, the input ends (the caller hung up).
  void EndInput() { input_ends_ = true; }
  // Makes every write fail from now on, as a line that has dropped, and
  // HungUp() true, as a terminal's hang-up reads without a write.
  void HangUp() { hung_up_ = true; }
  bool HungUp() override { return hung_up_; }

  const std::string& output() const { return output_; }
  void ClearOutput() { output_.clear(); }
  int reads() const { return reads_; }

 private:
  struct Chunk {
    int64_t delay_ms;
    std::string bytes;
    std::function<void()> action;
  };
  void RunDueActions();

  FakeClock& clock_;
  std::deque<Chunk> script_;
  int64_t waiting_since_ = -1;
  std::string output_;
  bool hung_up_ = false;
  bool input_ends_ = false;
  int reads_ = 0;
};

// One wait the program made on the fake poller: how long it asked to sleep
// (negative: no limit), how long it slept, whether it waited for input or
// (a pause) only for the line to hang up, and whether it waited for room to
// write.
struct FakeWait {
  int64_t timeout_ms;
  int64_t slept_ms;
  bool for_input;
  bool for_room = false;
};

// A platform of fakes, installed for the next DoorInit; the console is no
// terminal, so its output is the caller's byte stream. The door's files are
// in memory (files()) unless the platform is made for the system's files
// (a test that needs a real directory).
class FakePlatform {
 public:
  enum class Files { kInMemory, kSystem };
  explicit FakePlatform(Files files = Files::kInMemory);
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  FakeClock clock;
  FakeConsole console{clock};
  // What the kit told the sysop on standard error.
  FakeConsole sysop_messages{clock};

  // The in-memory file system (only with Files::kInMemory), the one every
  // layer's tests use (fileseam/testing/memory_file_system.h).
  fileseam::testing::MemoryFileSystem& files();
  const fileseam::testing::MemoryFileSystem& files() const;
  bool files_in_memory() const;
  // An environment variable the kit sees (and only the kit).
  void SetEnvironment(const std::string& name, const std::string& value);
  void UnsetEnvironment(const std::string& name);

  // Every wait on the poller since the start or the last ClearWaits: the
  // program's sleeps, one per time it woke.
  const std::vector<FakeWait>& waits() const;
  void ClearWaits();

  // What the kit wrote to the system log, "<program>: <message>" each.
  std::vector<std::string>& system_log();

  // The platform of these fakes, for UsePlatform (kit tests).
  Platform platform();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_FAKE_PLATFORM_H_
