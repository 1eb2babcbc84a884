// What the kit runs on: the one seam between the kit and the operating
// system. Every system service the kit uses is reached through a Platform:
// the clock, the door's files, the local console, the wait on two inputs at
// once, the terminal's raw mode, the environment and the caller's lines.
// The real program gets SystemPlatform() (system_platform.cc, console_io.cc
// and line_io.cc make the system calls); tests put in fakes
// (doorkit/testing/), and both run the same kit code.
#ifndef DOORKIT_PLATFORM_H_
#define DOORKIT_PLATFORM_H_

#include <cstdint>
#include <optional>
#include <string>

#include "doorkit/channel.h"
#include "doorkit/clock.h"
#include "doorkit/file_system.h"
#include "doorkit/line_opener.h"

namespace doorkit {

// Waits until one of two channels has input to read.
class InputPoller {
 public:
  virtual ~InputPoller() = default;
  // Waits up to timeout_ms (negative: no limit) until either descriptor (a
  // channel's PollFd()) has input, an end of input or an error to read.
  // Returns a mask: 1 for the first, 2 for the second; 0 when the time ran
  // out; -1 when a signal that ends the door arrived.
  virtual int WaitForEither(int first_fd, int second_fd, int64_t timeout_ms) = 0;
};

// The raw mode of the process's own terminal, for the session's length.
class TerminalMode {
 public:
  virtual ~TerminalMode() = default;
  // Raw mode on the console's input, and the ending signals caught.
  virtual void Enter() = 0;
  // Puts the terminal back as it was; harmless when not entered.
  virtual void Restore() = 0;
};

// The process's environment variables.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) = 0;
};

struct Platform {
  Clock* clock = nullptr;
  FileSystem* files = nullptr;
  Environment* environment = nullptr;
  InputPoller* poller = nullptr;
  Channel* console = nullptr;        // keyboard in, screen out
  bool console_is_terminal = false;  // draw screens through the local view
  bool console_utf8 = false;         // the terminal takes UTF-8 glyphs
  // The real console's raw mode and signals; nullptr leaves both alone.
  TerminalMode* terminal = nullptr;
  // Ending the session ends the process (the real program); otherwise the
  // end is thrown as DoorExit for a test to catch.
  bool owns_process = false;
  // Board callers on a socket or a serial port. Without it, a board caller
  // can only be on the console's channel (standard input and output).
  LineOpener* lines = nullptr;
  // Where the kit tells the sysop what it could not log (standard error).
  Channel* diagnostics = nullptr;
};

// The system clock, files and environment, standard input and output, and
// the system's lines (system_platform.cc).
Platform SystemPlatform();

// Ends the process at once with the exit code, output flushed (the real
// program's end; system_platform.cc).
[[noreturn]] void EndProcess(int exit_code);

// The platform the next DoorInit uses (the system one unless replaced), and
// the one the kit's file and environment calls go through.
const Platform& CurrentPlatform();
void UsePlatform(const Platform& platform);

// True when the locale in the environment (LC_ALL, LC_CTYPE, LANG, the first
// one set) names UTF-8, so the local view may draw UTF-8 glyphs.
bool EnvironmentIsUtf8(Environment& environment);

// Tells the sysop, on the platform's diagnostics channel, what went wrong
// outside the caller's view: "<program>: <text>" and a line break.
void TellSysop(const std::string& text);

}  // namespace doorkit

#endif  // DOORKIT_PLATFORM_H_
