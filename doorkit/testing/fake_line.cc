// The fake line and its opener.
#include "doorkit/testing/fake_line.h"

#include <algorithm>

namespace doorkit::testing {
namespace {

// What the opener hands out: the kit owns it, the test keeps the line.
class LineHandle final : public Channel {
 public:
  explicit LineHandle(FakeLine& line) : line_(line) {}
  ReadStatus Read(std::string& out, int64_t timeout_ms) override { return line_.Read(out, timeout_ms); }
  bool Write(std::string_view bytes) override { return line_.Write(bytes); }
  int64_t WriteSome(std::string_view bytes) override { return line_.WriteSome(bytes); }
  bool HungUp() override { return line_.HungUp(); }
  int PollFd() const override { return line_.PollFd(); }
  int OutputFd() const override { return line_.OutputFd(); }
  bool HangUpMustBeAsked() const override { return line_.serial(); }

 private:
  FakeLine& line_;
};

}  // namespace

// On a serial port, a wait that spans the drop is not cut short by it, as
// when carrier drops without the driver hanging up: the kit has to look.
ReadStatus FakeLine::Read(std::string& out, int64_t timeout_ms) {
  if (HungUp()) return ReadStatus::kClosed;
  return caller_.Read(out, timeout_ms);
}

size_t FakeLine::Room() {
  while (room_again_at_ms_ >= 0 && clock_.NowMs() >= room_again_at_ms_) {
    if (trickle_bytes_ == 0) {
      room_ = SIZE_MAX;
      room_again_at_ms_ = -1;
    } else {
      if (room_ != SIZE_MAX) room_ += trickle_bytes_;
      room_again_at_ms_ += trickle_every_ms_;
    }
  }
  return room_;
}

// A Write that the line cannot take whole fails, as a write to a line that
// takes nothing for long does.
bool FakeLine::Write(std::string_view bytes) {
  largest_offer_ = std::max(largest_offer_, bytes.size());
  if (HungUp() || Room() < bytes.size()) return false;
  if (room_ != SIZE_MAX) room_ -= bytes.size();
  return caller_.Write(bytes);
}

int64_t FakeLine::WriteSome(std::string_view bytes) {
  largest_offer_ = std::max(largest_offer_, bytes.size());
  if (HungUp()) return -1;
  const size_t room = Room();
  if (room == 0 && !bytes.empty() && bytes.size() <= short_writes_) {
    if (!caller_.Write(bytes)) return -1;
    return static_cast<int64_t>(bytes.size());
  }
  const size_t taken = std::min(room, bytes.size());
  if (taken == 0 && !bytes.empty()) ++refused_writes_;
  if (room_ != SIZE_MAX) room_ -= taken;
  if (!caller_.Write(bytes.substr(0, taken))) return -1;
  return static_cast<int64_t>(taken);
}

std::optional<int64_t> FakeLine::RoomDueMs() {
  if (Room() > 0) return clock_.NowMs();
  if (room_again_at_ms_ >= 0) return room_again_at_ms_;
  return std::nullopt;
}

std::unique_ptr<Channel> FakeLineOpener::OpenSocket(int fd) {
  opened_socket_ = fd;
  line_.SetSerial(false);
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
  line_.SetSerial(true);
  opened_speed_ = speed;
  return std::make_unique<LineHandle>(line_);
}

}  // namespace doorkit::testing
