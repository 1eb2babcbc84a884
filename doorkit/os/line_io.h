// The system's side of the caller's line in board mode: sockets checked with
// fstat(), serial ports set up with termios and watched through the modem's
// carrier-detect signal (TIOCMGET). With console_io.h, the only place where
// the kit talks to the operating system about lines.
#ifndef DOORKIT_LINE_IO_H_
#define DOORKIT_LINE_IO_H_

#include "doorkit/os/line_opener.h"

namespace doorkit {

class SystemLineOpener final : public LineOpener {
 public:
  bool IsSocket(int fd) override;
  std::unique_ptr<Channel> OpenSocket(int fd) override;
  std::unique_ptr<Channel> OpenSerial(const std::string& device, long speed, LineFailure& failure) override;
};

// The termios speed constant for the highest standard rate not above
// `bits_per_second` (50 for anything lower); 0 when bits_per_second is 0.
unsigned SerialSpeedCode(long bits_per_second);

}  // namespace doorkit

#endif  // DOORKIT_LINE_IO_H_
