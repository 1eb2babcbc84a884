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
#include <functional>
#include <optional>
#include <string>

#include "doorkit/channel.h"
#include "doorkit/clock.h"
#include "doorkit/os/line_opener.h"
#include "fileseam/file_system.h"

namespace doorkit {

// The one wait of the kit: on the caller's line and the sysop's keyboard,
// or on the line alone during a pause, until something happens or a
// deadline passes. It sleeps the whole time asked for; nothing inside wakes
// it early but what it watches and the signals that end a door.
class InputPoller {
 public:
  // One descriptor (a channel's PollFd() or OutputFd()) a wait watches. Its
  // other side hanging up, or an error on it, always ends the wait; waiting
  // input ends it too when `input` is set (a pause watches for the hang-up
  // only), and room to write when `output` is set (output that the line
  // did not take waits for it in the same wait as everything else).
  struct Watch {
    int fd = -1;
    bool input = true;
    bool output = false;
  };

  virtual ~InputPoller() = default;
  // Waits up to timeout_ms (negative: no limit). Returns a mask with bit i
  // set for watches[i] that has something to report; 0 when the time ran
  // out; -1 when a signal that ends the door is pending, whether it came
  // before the wait or during it (it can never slip in between the check
  // and the sleep).
  virtual int Wait(const Watch* watches, int count, int64_t timeout_ms) = 0;
};

// The raw mode of the process's own terminal, for the session's length.
class TerminalMode {
 public:
  virtual ~TerminalMode() = default;
  // Raw mode on the console's input, and the ending signals caught.
  virtual void Enter() = 0;
  // Puts the terminal back as it was; harmless when not entered.
  virtual void Restore() = 0;
  // The error file a forced end (an ending signal after the first has had
  // its time) writes its one line to, by the name the program gave it: it
  // is found without regard to case before the door can stay anywhere.
  virtual void LogForcedEndTo(const std::string& name) = 0;
};

// The process's environment variables.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) = 0;
};

// The system log (syslog, the journal), for what must not be lost when the
// error file cannot be written.
class SystemLog {
 public:
  virtual ~SystemLog() = default;
  // One message, an error, under the program's name.
  virtual void Write(const std::string& program, const std::string& message) = 0;
};

struct Platform {
  Clock* clock = nullptr;
  fileseam::FileSystem* files = nullptr;  // the door's files (fileseam/)
  Environment* environment = nullptr;
  InputPoller* poller = nullptr;
  Channel* console = nullptr;        // keyboard in, screen out
  bool console_is_terminal = false;  // draw screens through the local view
  bool console_utf8 = false;         // the terminal takes UTF-8 glyphs
  // The console terminal's rows now (it may be resized); unset or 0 when
  // unknown. The local view's status line needs a row below the screen.
  std::function<int()> console_rows;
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
  // The diagnostics channel is the console's own terminal or file, so a
  // caller on the console's channel would read what is written there.
  bool diagnostics_share_console = false;
  // When set, asked instead of diagnostics_share_console, and only at the
  // first line for the sysop with a caller on the console's channel: a run
  // that tells the sysop nothing never looks at standard error.
  bool (*ask_diagnostics_share_console)() = nullptr;
  // When set, called once before the first line for the sysop is written
  // (the real platform ignores SIGPIPE there when standard error is a pipe
  // or socket).
  void (*ready_diagnostics)() = nullptr;
  // The system log; nullptr writes nothing there.
  SystemLog* system_log = nullptr;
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
// Nothing is written when the caller is on the console's channel and the
// diagnostics channel is the same: the sysop's message would reach the
// caller's screen instead (the error file has it).
void TellSysop(const std::string& text);

// Writes `text` to the platform's system log under the program's name,
// whoever is on the console.
void TellSystemLog(const std::string& text);

// Whether what TellSysop writes would reach the caller; each new session
// clears it.
void SetDiagnosticsReachCaller(bool reach);
// The same when the caller is put on the console's channel: the caller
// would read it when `platform`'s diagnostics share the console, which is
// asked only at the first line for the sysop.
void SetDiagnosticsReachCallerWhenShared(const Platform& platform);

}  // namespace doorkit

#endif  // DOORKIT_PLATFORM_H_
