// Runs a real door binary on a pseudo-terminal, as a sysop's console or a
// caller's line would carry it, for end-to-end tests; and the far ends of
// the other lines a board can give a door: a socket handed over by number,
// a pseudo-terminal standing in for a serial port.
#ifndef DOORKIT_TESTING_PTY_RUNNER_H_
#define DOORKIT_TESTING_PTY_RUNNER_H_

#include <sys/types.h>
#include <termios.h>

#include <memory>
#include <string>
#include <vector>

namespace doorkit::testing {

class PtyProcess {
 public:
  // Starts `program` with `args` in `directory`, its standard input, output
  // and error on a new pseudo-terminal. `environment` entries (NAME=value)
  // are added to the child's environment. `handed_over` descriptors stay
  // open in the child under their numbers, and are closed in this process
  // once the child has them, as a board hands a socket to a door.
  PtyProcess(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
             const std::vector<std::string>& environment = {}, const std::vector<int>& handed_over = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void Send(const std::string& bytes);
  // Reads until `text` has appeared in the output after its first `from`
  // bytes, or the timeout passes.
  bool WaitFor(const std::string& text, int timeout_ms = 10000, size_t from = 0);
  // Reads what the program writes within timeout_ms, so a program that
  // shows a screen locally never waits for its terminal to be read.
  void Drain(int timeout_ms);
  // Reads until the process ends; returns its exit code (128 + signal when
  // killed), or -1 after the timeout.
  int WaitForExit(int timeout_ms = 20000);
  void Signal(int signal_number);
  // Closes the terminal's master side, as a board does when its caller
  // drops: the program's terminal hangs up.
  void HangUp();
  pid_t pid() const { return pid_; }

  // The terminal settings as the program left them.
  termios TerminalSettings() const;
  const std::string& output() const { return output_; }

 private:
  void ReadAvailable(int timeout_ms);
  int master_ = -1;
  pid_t pid_ = -1;
  int exit_code_ = -1;
  std::string output_;
};

// The far end of a caller's line: the board's side of a socket, or the
// modem's side of a pseudo-terminal standing in for a serial port.
class LineEnd {
 public:
  // `fd` is read and written; `also_close` is closed with it.
  explicit LineEnd(int fd, int also_close = -1) : fd_(fd), also_close_(also_close) {}
  ~LineEnd() { Close(); }
  LineEnd(const LineEnd&) = delete;
  LineEnd& operator=(const LineEnd&) = delete;

  void Send(const std::string& bytes);
  // Reads until `text` has appeared after the first `from` bytes, or the
  // timeout passes.
  bool WaitFor(const std::string& text, int timeout_ms = 10000, size_t from = 0);
  // Reads what arrives within timeout_ms.
  void Drain(int timeout_ms);
  // The caller hangs up.
  void Close();
  // The caller half-closes a socket (a FIN): it sends no more, and may
  // still read.
  void HalfClose();
  const std::string& output() const { return output_; }

 private:
  bool ReadAvailable(int timeout_ms);
  int fd_;
  int also_close_;
  std::string output_;
};

// A connected pair of sockets: the test's end, and in `door_fd` the end to
// hand over to the door (see PtyProcess).
std::unique_ptr<LineEnd> OpenCallerSocket(int& door_fd);
// The same over TCP on loopback, as a board's telnet connection is.
std::unique_ptr<LineEnd> OpenCallerTcpSocket(int& door_fd);

// A pseudo-terminal for a door to open as its serial port `device`.
std::unique_ptr<LineEnd> OpenPortStandIn(std::string& device);

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_PTY_RUNNER_H_
