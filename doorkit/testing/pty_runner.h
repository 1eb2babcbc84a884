// Runs a real door binary on a pseudo-terminal, as a sysop's console or a
// caller's line would carry it, for end-to-end tests.
#ifndef DOORKIT_TESTING_PTY_RUNNER_H_
#define DOORKIT_TESTING_PTY_RUNNER_H_

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace doorkit::testing {

class PtyProcess {
 public:
  // Starts `program` with `args` in `directory`, its standard input, output
  // and error on a new pseudo-terminal. `environment` entries (NAME=value)
  // are added to the child's environment.
  PtyProcess(const std::string& program, const std::vector<std::string>& args,
             const std::string& directory, const std::vector<std::string>& environment = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void Send(const std::string& bytes);
  // Reads until `text` has appeared in the output after its first `from`
  // bytes, or the timeout passes.
  bool WaitFor(const std::string& text, int timeout_ms = 10000, size_t from = 0);
  // Reads until the process ends; returns its exit code (128 + signal when
  // killed), or -1 after the timeout.
  int WaitForExit(int timeout_ms = 20000);
  void Signal(int signal_number);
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

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_PTY_RUNNER_H_
