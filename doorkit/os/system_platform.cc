// The real program's platform: the system clock, the door's files (the one
// real file system of fileseam/, which makes the file calls), the
// environment and the process's own terminal. With console_io.cc
// (descriptors, poll, termios, signals) and line_io.cc (sockets and serial
// ports) this is where the kit calls the operating system; nothing else in
// the kit does.
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "doorkit/os/console_io.h"
#include "doorkit/os/line_io.h"
#include "doorkit/os/platform.h"
#include "doorkit/os/time_zone.h"
#include "fileseam/system_file_system.h"

namespace doorkit {
namespace {

// CLOCK_MONOTONIC, localtime_r and nanosleep. The time zone is read at the
// first LocalTime, so a run that writes no dated line never reads it.
class SystemClock final : public Clock {
 public:
  int64_t NowMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);  // cannot fail for CLOCK_MONOTONIC
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  std::tm LocalTime() override {
    GuardTimeZoneFile();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  }

  int64_t WallSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }

  bool SleepMs(int64_t ms) override {
    if (ms <= 0) return true;
    ReadyForcedEnd();
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    return nanosleep(&wait, nullptr) == 0;
  }
};

class SystemEnvironment final : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
};

class SystemPoller final : public InputPoller {
 public:
  int Wait(const Watch* watches, int count, int64_t timeout_ms) override {
    if (timeout_ms != 0) ReadyForcedEnd();
    return WaitForDescriptors(watches, count, timeout_ms);
  }
};

// Standard input in raw mode, and the signals that end a door caught.
class SystemTerminalMode final : public TerminalMode {
 public:
  void Enter() override {
    InstallSignalHandlers();
    raw_.Enter(STDIN_FILENO);
  }
  void Restore() override { raw_.Restore(); }
  void LogForcedEndTo(const std::string& name) override { LogForcedEndLater(name); }

 private:
  RawTerminal raw_;
};

// Whether two descriptors are the same terminal, pipe or file (a board that
// runs the door on a pty gives it one terminal for all three).
bool SameFile(int first_fd, int second_fd) {
  struct stat first;
  struct stat second;
  if (DescriptorStatus(first_fd, first) != 0 || DescriptorStatus(second_fd, second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// syslog(3) at LOG_ERR, the program's name as its ident.
class SystemSysLog final : public SystemLog {
 public:
  void Write(const std::string& program, const std::string& message) override {
    openlog(program.c_str(), LOG_PID, LOG_USER);
    syslog(LOG_ERR, "%s", message.c_str());
    closelog();
  }
};

}  // namespace

void EndProcess(int exit_code) {
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

Platform SystemPlatform() {
  static SystemClock clock;
  static SystemEnvironment environment;
  static SystemPoller poller;
  static SystemTerminalMode terminal;
  static FdChannel console(STDIN_FILENO, STDOUT_FILENO);
  static FdChannel diagnostics(-1, STDERR_FILENO);
  static SystemLineOpener lines;
  static SystemSysLog system_log;
  Platform platform;
  platform.clock = &clock;
  platform.files = &fileseam::SystemFileSystem();
  platform.environment = &environment;
  platform.poller = &poller;
  platform.console = &console;
  // Standard error is looked at only before the first line for the sysop:
  // whether it is the console's own terminal or file, and whether it can
  // raise SIGPIPE.
  platform.ask_diagnostics_share_console = [] { return SameFile(STDERR_FILENO, STDOUT_FILENO); };
  platform.ready_diagnostics = [] { IgnoreSigpipeFor(STDERR_FILENO); };
  // Standard output's status first (it is needed anyway): a file or pipe is
  // then known to be no terminal without asking.
  struct stat console_status;
  DescriptorStatus(STDOUT_FILENO, console_status);
  platform.console_is_terminal = IsTerminal(STDOUT_FILENO);
  platform.console_utf8 = EnvironmentIsUtf8(environment);
  platform.console_rows = [] {
    const std::optional<WindowSize> window = console.CallerWindow();
    return window ? window->rows : 0;
  };
  platform.terminal = &terminal;
  platform.owns_process = true;
  platform.lines = &lines;
  platform.diagnostics = &diagnostics;
  platform.system_log = &system_log;
  return platform;
}

}  // namespace doorkit
