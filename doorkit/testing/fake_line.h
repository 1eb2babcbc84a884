// Fakes for board mode in-process: a caller's line (a socket or a serial
// port) with scripted keys and a carrier that can drop at a set time, and
// the opener that hands it to the kit.
#ifndef DOORKIT_TESTING_FAKE_LINE_H_
#define DOORKIT_TESTING_FAKE_LINE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "doorkit/os/line_opener.h"
#include "doorkit/testing/fake_platform.h"

namespace doorkit::testing {

// The caller's side of a line. Keys are scripted on caller() as on a fake
// console; once the carrier has dropped, reads find the line closed, writes
// fail and HungUp() is true. Opened as a socket, the drop ends a wait on the
// line at once, as a peer closing does; opened as a serial port it does not
// (the kit has to ask for carrier), and a read already waiting when it
// drops runs to its timeout.
//
// A caller who stops reading: after TakeOnly(n) the line takes n more bytes
// and then nothing, as a socket or terminal whose buffers are full, until
// TakeAgainAfter's time, or a few bytes at a time (Trickle) for a caller who
// reads slowly.
class FakeLine final : public Channel, public FakeInput {
 public:
  explicit FakeLine(FakeClock& clock) : clock_(clock), caller_(clock) {}

  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  bool Write(std::string_view bytes) override;
  int64_t WriteSome(std::string_view bytes) override;
  bool HungUp() override { return drop_at_ms_ >= 0 && clock_.NowMs() >= drop_at_ms_; }
  int PollFd() const override { return fake_fd(); }
  int OutputFd() const override { return fake_fd(); }
  std::optional<int64_t> RoomDueMs() override;

  // A dropped line reads as closed at once; before that, the caller's keys.
  std::optional<int64_t> InputDueMs() override {
    return HungUp() ? std::optional<int64_t>(clock_.NowMs()) : caller_.InputDueMs();
  }
  void EndWaitingInput() override { caller_.EndWaitingInput(); }
  std::optional<int64_t> HangUpDueMs() override {
    return serial_ || drop_at_ms_ < 0 ? std::nullopt : std::optional<int64_t>(drop_at_ms_);
  }
  // How the kit opened it: a serial port's carrier must be asked for.
  void SetSerial(bool serial) { serial_ = serial; }
  bool serial() const { return serial_; }

  FakeConsole& caller() { return caller_; }
  const std::string& output() const { return caller_.output(); }
  // Carrier drops this long from now (0: at once).
  void DropCarrierAfter(int64_t ms) { drop_at_ms_ = clock_.NowMs() + ms; }
  int64_t drop_at_ms() const { return drop_at_ms_; }

  // The line takes `bytes` more and then nothing (the caller stops reading).
  void TakeOnly(size_t bytes) { room_ = bytes; }
  // Once its room is used up it still takes a write of at most `bytes`
  // whole, as a pty whose buffer is full refuses a 4096-byte write but takes
  // a line of text; the room it reports stays nil.
  void TakeShortWritesUpTo(size_t bytes) { short_writes_ = bytes; }
  // From `ms` from now on it takes everything again.
  void TakeAgainAfter(int64_t ms) {
    room_again_at_ms_ = clock_.NowMs() + ms;
    trickle_bytes_ = 0;
  }
  // Every `every_ms` from now on it takes `bytes` more.
  void Trickle(int64_t every_ms, size_t bytes) {
    room_again_at_ms_ = clock_.NowMs() + every_ms;
    trickle_every_ms_ = every_ms;
    trickle_bytes_ = bytes;
  }
  // The most bytes the kit ever offered in one WriteSome or Write.
  size_t largest_offer() const { return largest_offer_; }
  // WriteSome calls that found no room.
  int refused_writes() const { return refused_writes_; }

 private:
  // Bytes the line takes now; SIZE_MAX without a limit.
  size_t Room();

  FakeClock& clock_;
  FakeConsole caller_;
  int64_t drop_at_ms_ = -1;
  bool serial_ = false;
  size_t room_ = SIZE_MAX;
  int64_t room_again_at_ms_ = -1;
  int64_t trickle_every_ms_ = 0;
  size_t trickle_bytes_ = 0;  // 0: no trickle, all room comes back at once
  size_t short_writes_ = 0;
  size_t largest_offer_ = 0;
  int refused_writes_ = 0;
};

// Opens the one FakeLine for every socket or serial port the kit asks for,
// and remembers what it was asked.
class FakeLineOpener final : public LineOpener {
 public:
  explicit FakeLineOpener(FakeClock& clock) : line_(clock) {}

  bool IsSocket(int fd) override { return sockets_.count(fd) > 0; }
  std::unique_ptr<Channel> OpenSocket(int fd) override;
  std::unique_ptr<Channel> OpenSerial(const std::string& device, long speed, LineFailure& failure) override;

  FakeLine& line() { return line_; }
  // Descriptors that count as open sockets.
  void AddSocket(int fd) { sockets_.insert(fd); }
  // The next `count` serial opens fail with `error`.
  void FailSerialOpens(int count, int error) {
    failing_opens_ = count;
    error_ = error;
  }

  int opened_socket() const { return opened_socket_; }
  const std::string& opened_device() const { return opened_device_; }
  long opened_speed() const { return opened_speed_; }
  int serial_attempts() const { return serial_attempts_; }

 private:
  FakeLine line_;
  std::set<int> sockets_;
  int failing_opens_ = 0;
  int error_ = 0;
  int opened_socket_ = -1;
  std::string opened_device_;
  long opened_speed_ = -1;
  int serial_attempts_ = 0;
};

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_FAKE_LINE_H_
