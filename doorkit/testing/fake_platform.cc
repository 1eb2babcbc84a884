// The fake clock, console, poller and environment, and the platform of them.
#include "doorkit/testing/fake_platform.h"

#include <algorithm>

#include "doorkit/os/platform.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit::testing {
namespace {

// Made-up descriptors, far from any real one so that a mix-up shows.
int g_next_fake_fd = 1000;
// The FakeInput constructor adds the object here and its destructor takes it out, so a wait on the
// descriptor of a destroyed input finds nothing.
std::map<int, FakeInput*>& FakeInputs() {
  static std::map<int, FakeInput*> inputs;
  return inputs;
}

// Waits on fake inputs in fake time: the clock moves to the first input or
// hang-up due (or to the timeout), as a real poll() would return then. A
// wait for a hang-up alone is a pause: its time counts as slept.
class FakePoller final : public InputPoller {
 public:
  explicit FakePoller(FakeClock& clock) : clock_(clock) {}

  int Wait(const Watch* watches, int count, int64_t timeout_ms) override {
    const int64_t start = clock_.NowMs();
    bool for_input = false;
    bool for_room = false;
    for (int i = 0; i < count; ++i) {
      for_input = for_input || watches[i].input;
      for_room = for_room || watches[i].output;
    }
    // The clock moves only inside this call, so the difference from `start` is the fake time the
    // wait took.
    const int ready = WaitOnFakes(watches, count, timeout_ms);
    waits.push_back({timeout_ms, clock_.NowMs() - start, for_input, for_room});
    return ready;
  }

  std::vector<FakeWait> waits;

 private:
  // When watch `watch` has something to report, or nullopt.
  static std::optional<int64_t> DueMs(const Watch& watch) {
    FakeInput* input = FakeInput::WithFd(watch.fd);
    if (!input) return std::nullopt;
    // A hang-up counts whether or not the watch asked for input or output, as poll() reports
    // POLLHUP unasked. The earliest of the times found is the answer.
    std::optional<int64_t> due = input->HangUpDueMs();
    if (watch.input) {
      const std::optional<int64_t> input_due = input->InputDueMs();
      if (input_due && (!due || *input_due < *due)) due = input_due;
    }
    if (watch.output) {
      const std::optional<int64_t> room_due = input->RoomDueMs();
      if (room_due && (!due || *room_due < *due)) due = room_due;
    }
    return due;
  }

  void MoveClock(int64_t ms, bool pause) {
    if (pause) {
      clock_.SleepMs(ms);
    } else {
      clock_.Advance(ms);
    }
  }

  // Returns a mask with bit i set for watch i, or 0 on a timeout. At time 1000 with input due at
  // 1300, a timeout of 200 moves the clock to 1200 and returns 0; a timeout of 500 moves it to
  // 1300 and reports the input.
  int WaitOnFakes(const Watch* watches, int count, int64_t timeout_ms) {
    const size_t watched = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<std::optional<int64_t>> due(watched);
    std::optional<int64_t> earliest;
    bool pause = true;
    for (size_t i = 0; i < watched; ++i) {
      due[i] = DueMs(watches[i]);
      if (due[i] && (!earliest || *due[i] < *earliest)) earliest = due[i];
      if (watches[i].input || watches[i].output) pause = false;
    }
    // Read after the loop because DueMs can run a console's scripted actions, and those may move
    // the clock.
    const int64_t now = clock_.NowMs();
    if (!earliest) {
      if (timeout_ms >= 0) {
        MoveClock(timeout_ms, pause);
        return 0;
      }
      // Nothing will ever come: the first input ends here, so no test hangs.
      for (size_t i = 0; i < watched; ++i) {
        // The ended input is reported as ready, so the caller goes on to read it and finds the
        // end.
        if (FakeInput* input = watches[i].input ? FakeInput::WithFd(watches[i].fd) : nullptr) {
          input->EndWaitingInput();
          return 1 << i;
        }
      }
      return 0;
    }
    if (*earliest > now) {
      // Something due exactly when the timeout ends counts as ready, not as a timeout. A due time
      // already past skips this block and leaves the clock alone.
      if (timeout_ms >= 0 && now + timeout_ms < *earliest) {
        MoveClock(timeout_ms, pause);
        return 0;
      }
      MoveClock(*earliest - now, pause);
    }
    const int64_t then = clock_.NowMs();
    int mask = 0;
    for (size_t i = 0; i < watched; ++i) {
      // Everything due by now is reported, not just the earliest: watches 0 and 2 give 1 | 4 = 5.
      if (due[i] && *due[i] <= then) mask |= 1 << i;
    }
    return mask;
  }

  FakeClock& clock_;
};

class FakeEnvironment final : public Environment {
 public:
  // nullopt means the variable is not set, which differs from one set to an empty string.
  std::optional<std::string> Get(const std::string& name) override {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, std::string> variables;
};

}  // namespace

// Adds the whole seconds of fake time since SetWallClock to the time set there: 10:00:00 set at
// 5000 ms reads 10:01:00 at 65000 ms. gmtime_r matches the timegm used there, so the machine's
// time zone has no effect.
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

FakeInput::FakeInput() : fake_fd_(g_next_fake_fd++) { FakeInputs()[fake_fd_] = this; }

FakeInput::~FakeInput() { FakeInputs().erase(fake_fd_); }

// Time 0 is never later than the clock, so an input that does not override this has room at once.
std::optional<int64_t> FakeInput::RoomDueMs() { return 0; }

FakeInput* FakeInput::WithFd(int fd) {
  auto found = FakeInputs().find(fd);
  return found == FakeInputs().end() ? nullptr : found->second;
}

// Actions run once the keys queued before them have been read; the loop stops at the next chunk of
// keys. Each action is moved out and popped before it runs, so it can change the script itself.
void FakeConsole::RunDueActions() {
  while (!script_.empty() && script_.front().action) {
    std::function<void()> action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
}

std::optional<int64_t> FakeConsole::InputDueMs() {
  RunDueActions();
  if (script_.empty()) {
    if (input_ends_) return clock_.NowMs();
    return std::nullopt;
  }
  // A chunk's delay starts when it is first waited for, not when it was queued. Read shares this
  // start: a delay of 300 first asked about at 1000 is due at 1300, however often it is asked
  // about before then.
  if (waiting_since_ < 0) waiting_since_ = clock_.NowMs();
  return waiting_since_ + script_.front().delay_ms;
}

ReadStatus FakeConsole::Read(std::string& out, int64_t timeout_ms) {
  ++reads_;
  RunDueActions();
  if (script_.empty()) {
    // With no keys left, a read without a timeout would wait forever, so it reports the line
    // closed instead.
    if (timeout_ms < 0 || input_ends_) return ReadStatus::kClosed;
    clock_.Advance(timeout_ms);
    return ReadStatus::kTimeout;
  }
  if (waiting_since_ < 0) waiting_since_ = clock_.NowMs();
  Chunk& next = script_.front();
  const int64_t due = waiting_since_ + next.delay_ms;
  const int64_t now = clock_.NowMs();
  if (due > now) {
    // For a chunk due at 1300, a Read at 1000 with timeout 100 ends at 1100 with kTimeout and
    // leaves the chunk queued; a second one with timeout 500 advances only 200 and delivers it.
    if (timeout_ms >= 0 && now + timeout_ms < due) {
      clock_.Advance(timeout_ms);
      return ReadStatus::kTimeout;
    }
    clock_.Advance(due - now);
  }
  out += next.bytes;
  script_.pop_front();
  // Lets the next chunk's delay start at the next wait.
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

// The system log, kept.
class FakeSystemLog final : public SystemLog {
 public:
  void Write(const std::string& program, const std::string& message) override {
    messages.push_back(program + ": " + message);
  }
  std::vector<std::string> messages;
};

// `files` stays null unless the platform was made with kInMemory.
struct FakePlatform::Parts {
  explicit Parts(FakeClock& clock) : poller(clock) {}
  FakeSystemLog system_log;
  std::unique_ptr<fileseam::testing::MemoryFileSystem> files;
  FakeEnvironment environment;
  FakePoller poller;
};

FakePlatform::FakePlatform(Files files) : parts_(std::make_unique<Parts>(clock)) {
  if (files == Files::kInMemory) parts_->files = std::make_unique<fileseam::testing::MemoryFileSystem>();
}

FakePlatform::~FakePlatform() = default;

// Needs a platform made with Files::kInMemory; otherwise there is no object to refer to, which
// files_in_memory() tells.
fileseam::testing::MemoryFileSystem& FakePlatform::files() { return *parts_->files; }
const fileseam::testing::MemoryFileSystem& FakePlatform::files() const { return *parts_->files; }
bool FakePlatform::files_in_memory() const { return parts_->files != nullptr; }

void FakePlatform::SetEnvironment(const std::string& name, const std::string& value) {
  parts_->environment.variables[name] = value;
}

void FakePlatform::UnsetEnvironment(const std::string& name) { parts_->environment.variables.erase(name); }

const std::vector<FakeWait>& FakePlatform::waits() const { return parts_->poller.waits; }

void FakePlatform::ClearWaits() { parts_->poller.waits.clear(); }

std::vector<std::string>& FakePlatform::system_log() { return parts_->system_log.messages; }

// The pointers lead into this FakePlatform, so the result must not be used after it is gone.
// Without files in memory, the file system is the real one from SystemPlatform().
Platform FakePlatform::platform() {
  Platform p;
  p.clock = &clock;
  p.files = parts_->files ? static_cast<fileseam::FileSystem*>(parts_->files.get()) : SystemPlatform().files;
  p.environment = &parts_->environment;
  p.poller = &parts_->poller;
  p.console = &console;
  p.diagnostics = &sysop_messages;
  p.system_log = &parts_->system_log;
  return p;
}

}  // namespace doorkit::testing
