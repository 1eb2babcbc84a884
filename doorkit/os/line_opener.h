// How the kit reaches a board caller who is not on standard input and
// output: a telnet socket the board handed over by descriptor number, or a
// serial port. The real opener talks to the system (line_io.h); tests put in
// a fake one, so board mode runs in-process.
#ifndef DOORKIT_LINE_OPENER_H_
#define DOORKIT_LINE_OPENER_H_

#include <memory>
#include <string>

#include "doorkit/channel.h"

namespace doorkit {

// Why a line could not be opened: the errno and the call that failed.
struct LineFailure {
  int error = 0;
  std::string call;
};

class LineOpener {
 public:
  virtual ~LineOpener() = default;

  // True when `fd` is an open descriptor of a socket.
  virtual bool IsSocket(int fd) = 0;

  // The socket as a channel of raw bytes (telnet is handled above it).
  virtual std::unique_ptr<Channel> OpenSocket(int fd) = 0;

  // Opens the serial device at `speed` (0: as the device is set) for 8 data
  // bits, no parity, one stop bit, modem control on (no CLOCAL) and hang-up
  // on close (HUPCL). Its HungUp() is true when carrier (DCD) is down.
  // nullptr, with `failure` set, when a call fails.
  virtual std::unique_ptr<Channel> OpenSerial(const std::string& device, long speed, LineFailure& failure) = 0;
};

}  // namespace doorkit

#endif  // DOORKIT_LINE_OPENER_H_
