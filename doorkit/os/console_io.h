// The system's side of the console and of descriptors: reads and writes on
// file descriptors, poll, termios and signals. Part of the system platform
// (platform.h): with system_platform.cc and line_io.cc, the only files of
// the kit that call the operating system.
#ifndef DOORKIT_CONSOLE_IO_H_
#define DOORKIT_CONSOLE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doorkit/channel.h"
#include "doorkit/os/platform.h"

struct stat;

namespace doorkit {

// A channel over two file descriptors: standard input and output for the
// local console or a caller on them, one descriptor twice for a socket or a
// serial port. Reads block in one wait (WaitForDescriptors), never spin and
// never wake on their own.
//
// Writes never block: WriteSome hands the kernel only what it takes at
// once, and the session waits for room (OutputFd(), POLLOUT) in its one
// wait. The descriptor's own flags are never changed, because standard I/O
// and a handed-over socket are the board's as well:
//   - a socket is written with send(MSG_DONTWAIT), non-blocking per call;
//   - a descriptor already non-blocking (the serial port the kit opened)
//     and a file or a device that is no terminal are written as they are;
//   - a terminal or a pipe gets a description of its own, opened anew
//     through /proc/self/fd non-blocking (O_NONBLOCK is the description's,
//     so the board's stays as it was);
//   - where that cannot be opened, poll() must show room first, and then at
//     most PIPE_BUF bytes go to a pipe (which then takes them whole) and one
//     byte to a terminal (which has room for at least one).
class FdChannel final : public Channel {
 public:
  FdChannel(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}
  ~FdChannel() override;
  FdChannel(const FdChannel&) = delete;
  FdChannel& operator=(const FdChannel&) = delete;

  ReadStatus Read(std::string& out, int64_t timeout_ms) override;
  // WriteSome until all is written, waiting up to kWriteStallMs for room
  // each time nothing was taken: false when the other side is gone or took
  // nothing for that long.
  bool Write(std::string_view bytes) override;
  int64_t WriteSome(std::string_view bytes) override;
  int OutputFd() const override { return out_fd_; }
  // A hang-up, error or closed peer on either descriptor, seen by poll()
  // without asking for input.
  bool HungUp() override;
  int PollFd() const override { return in_fd_; }
  // The terminal's window size (TIOCGWINSZ) when the output is a terminal
  // that knows it: a board that starts the door on a pty sets the caller's.
  std::optional<WindowSize> CallerWindow() override;

 private:
  // How this descriptor is written without blocking (above), found at the
  // first write.
  enum class Writer { kUnknown, kSocket, kDirect, kOwnDescription, kPolled };
  void ChooseWriter();

  int in_fd_;
  int out_fd_;
  Writer writer_ = Writer::kUnknown;
  int own_fd_ = -1;          // kOwnDescription: the non-blocking description
  size_t polled_piece_ = 1;  // kPolled: the most one write may hand over
};

// The longest FdChannel::Write waits for room while nothing is taken.
inline constexpr int kWriteStallMs = 2000;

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

// Whether fd is a terminal. For the standard descriptors the answer (and
// their fstat below) is asked of the system once: the program never moves
// them, and a start asks the same of standard output three times (the
// console's writer, whether standard error shares it, whether a name may be
// asked). A descriptor whose status shows no character device is no
// terminal, without asking.
bool IsTerminal(int fd);

// fstat(fd), once for each standard descriptor; the errno of a failure, or 0.
int DescriptorStatus(int fd, struct stat& info);

// The system's InputPoller::Wait: one ppoll() for the whole time asked,
// with the ending signals blocked everywhere but inside it, so that a signal
// either is pending before (and the wait does not start) or interrupts it.
// Returns a mask with bit i for watches[i] that reported something, 0 when
// the time ran out (or another signal interrupted it), -1 when an ending
// signal is pending.
int WaitForDescriptors(const InputPoller::Watch* watches, int count, int64_t timeout_ms);

// Signals that end a door (hang-up, termination, interrupt, quit) only set a
// flag; the wait they interrupt returns, and the kit ends in order. More signals
// in the next two seconds (a hang-up often brings several) change nothing;
// one after that restores the terminal and ends the program at once.
void InstallSignalHandlers();

// Ignores SIGPIPE when a write to `fd` can raise it (a pipe, a socket, or a
// descriptor whose status cannot be had), so such a write returns EPIPE.
void IgnoreSigpipeFor(int fd);

int PendingSignal();  // 0 when none arrived
const char* SignalName(int signal_number);

// For tests: forgets a pending signal.
void ClearPendingSignal();

// The error file the forced end (a signal after the first has had its two
// seconds) appends its one line to, found before any signal can come: the
// handler may only open, write and close. Empty: no line is written.
void LogForcedEndTo(const std::string& path);

// LogForcedEndTo for the door's error file `name`, found without regard to
// case (PathForName) and the time zone's offset taken only once the door
// may stay somewhere a while: its first wait or sleep, or a write to the
// console or line that does not go through at once (ReadyForcedEnd). A run
// that never stays anywhere reads neither the directory nor the time zone.
// Until then a forced end writes to `name` as given.
void LogForcedEndLater(const std::string& name);
void ReadyForcedEnd();

// The path the forced end would write to now, as a handler sees it: always
// a whole one, whenever the handler runs (async-signal-safe).
const char* ForcedEndPathForHandler();

// The forced end's line, formed without allocating (the signal handler's
// own formatter): "Forced end - SIGTERM received again while the door was
// ending; exit code 143. MM-DD-YYYY HH:MM:SS" and CR LF, for local_seconds
// counted like time_t but in local time. Returns its length; the text is
// cut short to fit `size`.
size_t FormatForcedEndLine(char* out, size_t size, int signal_number, int64_t local_seconds);

// Appends the forced end's line for the signal to the file LogForcedEndTo
// named (async-signal-safe). A file this creates and cannot write whole
// (a full disk) is removed again.
void WriteForcedEndLine(int signal_number);

}  // namespace doorkit

#endif  // DOORKIT_CONSOLE_IO_H_
