// The fake line and its opener.
#include "doorkit/testing/fake_line.h"

namespace doorkit::testing {
namespace {

// What the opener hands out: the kit owns it, the test keeps the line.
class LineHandle final : public Channel {
 public:
  explicit LineHandle(FakeLine& line) : line_(line) {}
  ReadStatus Read(std::string& out, int64_t timeout_ms) override { return line_.Read(out, timeout_ms); }
  bool Write(std::string_view bytes) override { return line_.Write(bytes); }
  bool HungUp() override { return line_.HungUp(); }
  int PollFd() const override { return line_.PollFd(); }

 private:
  FakeLine& line_;
};

}  // namespace

// A wait that spans the drop is not cut short by it, as on a serial port
// whose carrier drops without the driver hanging up: the kit has to look.
ReadStatus FakeLine::Read(std::string& out, int64_t timeout_ms) {
  if (HungUp()) return ReadStatus::kClosed;
  return caller_.Read(out, timeout_ms);
}

bool FakeLine::Write(std::string_view bytes) { return !HungUp() && caller_.Write(bytes); }

std::unique_ptr<Channel> FakeLineOpener::OpenSocket(int fd) {
  opened_socket_ = fd;
  return std::make_unique<LineHandle>(line_);
}

std::unique_ptr<Channel> FakeLineOpener::OpenSerial(const std::string& device, long speed, LineFailure& failure) {
  ++serial_attempts_;
  if (failing_opens_ > 0) {
    --failing_opens_;
    failure = {error_, "open " + device};
    return nullptr;
  }
  opened_device_ = device;
  opened_speed_ = speed;
  return std::make_unique<LineHandle>(line_);
}

}  // namespace doorkit::testing
