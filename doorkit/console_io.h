// The operating-system seam of the door kit: file descriptors, poll, termios
// and signals. Nothing else in the kit calls these services directly.
#ifndef DOORKIT_CONSOLE_IO_H_
#define DOORKIT_CONSOLE_IO_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/channel.h"

namespace doorkit {

// A channel over two file descriptors (standard input and output for the
// local console). Reads block in poll(), never spin.
class FdChannel final : public Channel {
 public:
  FdChannel(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}
  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  bool Write(std::string_view bytes) override;

 private:
  int in_fd_;
  int out_fd_;
};

// Puts a terminal into raw mode (no echo, no line editing, no signals from
// keys, no output processing) and puts it back as it was. The saved settings
// are also restored by the signal handler when a second signal forces the
// program out, so the sysop's terminal is never left raw.
class RawTerminal {
 public:
  RawTerminal() = default;
  ~RawTerminal() { Restore(); }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // Does nothing when fd is not a terminal. Returns false on a termios error.
  bool Enter(int fd);
  void Restore();

 private:
  int fd_ = -1;
};

bool IsTerminal(int fd);

// True when the locale in the environment (LC_ALL, LC_CTYPE, LANG, the first
// one set) names UTF-8, so the local view may draw UTF-8 glyphs.
bool EnvironmentIsUtf8();

// Signals that end a door (hang-up, termination, interrupt, quit) only set a
// flag; the kit notices it at its next wait and ends in order. A second such
// signal restores the terminal and ends the program at once.
void InstallSignalHandlers();
int PendingSignal();       // 0 when none arrived
const char* SignalName(int signal_number);

// For tests: forgets a pending signal.
void ClearPendingSignal();

}  // namespace doorkit

#endif  // DOORKIT_CONSOLE_IO_H_
