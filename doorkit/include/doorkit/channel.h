// A byte channel to the person on the other side of the door: the local
// keyboard and screen, or (in board mode) the caller's line.
#ifndef DOORKIT_CHANNEL_H_
#define DOORKIT_CHANNEL_H_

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

  // Writes all of `bytes`. Returns false when the other side is gone.
  virtual bool Write(std::string_view bytes) = 0;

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
