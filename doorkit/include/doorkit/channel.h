// A byte channel to the person on the other side of the door: the local
// keyboard and screen, or (in board mode) the caller's line.
#ifndef DOORKIT_CHANNEL_H_
#define DOORKIT_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

enum class ReadStatus {
  kData,         // bytes were appended
  kTimeout,      // nothing arrived in time
  kClosed,       // end of input or a read error: the other side is gone
  kInterrupted,  // a signal arrived; look at PendingSignal()
};

// The caller's window in character cells.
struct WindowSize {
  int rows = 25;
  int columns = 80;
};

class Channel {
 public:
  virtual ~Channel() = default;

  // Waits up to timeout_ms milliseconds (negative: no limit) for input and
  // appends whatever is waiting to `out`.
  virtual ReadStatus Read(std::string& out, int64_t timeout_ms) = 0;

  // Writes all of `bytes`. Returns false when the other side is gone. A
  // real descriptor waits a bounded time at most for room (the sysop's
  // standard error); the caller's line is written with WriteSome instead,
  // so that the session waits for room in its own wait.
  virtual bool Write(std::string_view bytes) = 0;

  // Hands over as much of `bytes` as the other side takes now, without
  // waiting: the count taken (0 when it takes nothing now: wait for
  // OutputFd() to take more, then call again), or -1 when the other side is
  // gone. A wrapper that converts the bytes may keep the converted form of
  // what it took (HeldOutput()), at most a bounded multiple of one call's
  // bytes, until the line below takes it; WriteSome("") only moves that on.
  // A channel that never has to wait takes everything at once.
  virtual int64_t WriteSome(std::string_view bytes) { return Write(bytes) ? static_cast<int64_t>(bytes.size()) : -1; }

  // Bytes taken by WriteSome that have not reached the line yet.
  virtual size_t HeldOutput() const { return 0; }

  // The descriptor poll() waits on for room to write (POLLOUT), or -1 when
  // there is none (a channel that never has to wait, an in-process fake).
  virtual int OutputFd() const { return -1; }

  // True when the other side is known to be gone (a hang-up, a closed
  // socket, carrier dropped), found without reading any input, so a pause
  // can watch the line. Channels that cannot tell say false.
  virtual bool HungUp() { return false; }

  // True when the other side's going is seen only by asking HungUp() (a
  // serial port's carrier detect), so a wait must look every so often. A
  // socket, a pipe or a terminal reports its own hang-up on PollFd(), which
  // ends a wait by itself.
  virtual bool HangUpMustBeAsked() const { return false; }

  // The descriptor poll() can wait on for this channel's input, or -1 when
  // there is none (an in-process fake).
  virtual int PollFd() const { return -1; }

  // The caller's window size when the line tells it (telnet's NAWS, a
  // terminal's own size); nullopt when it does not.
  virtual std::optional<WindowSize> CallerWindow() { return std::nullopt; }
};

}  // namespace doorkit

#endif  // DOORKIT_CHANNEL_H_
